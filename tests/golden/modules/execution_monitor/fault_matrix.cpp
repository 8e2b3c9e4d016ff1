// One fault raised in one place of a small run:
//   gm_fault_matrix [framework arguments] -- <place> <fault>
// place: body, setup, teardown (a fixture of the faulty case), global (a global
//        fixture's set-up), observer (a user observer's test_start), init (the
//        initialization function), precondition (a precondition of the faulty case)
// fault: exception, null_read, div_zero, abort, overflow, timeout
// Runs cut short or disturbed, in the body unless stated:
//   sigterm, sigint, sighup, sigkill (the signal raised), exit, quick_exit,
//   alarm_cancel (the body cancels its alarm, then runs too long),
//   ignore_alarm, block_alarm (the case before ignores / blocks SIGALRM, then
//   the body runs too long), block_segv (the case before blocks SIGSEGV, then
//   the body reads through a null pointer), what_throws, what_faults,
//   what_null (an exception whose what() throws, faults, returns null),
//   no_throw_checks (throw checks on such exceptions), fork_exit (a forked
//   child calls exit()), close_fds (the body closes descriptors 3 to 1023 and
//   opens a file of its own, own.txt); place global_dtor, fault exception (a global
//   fixture's destructor throws); place stdout, fault broken_pipe (standard
//   output is a pipe nobody reads).
//
// Tree: suite s (line 10) with the cases before (11), faulty (12; time limit 1 s)
// and after (13); before and after make one passing assertion each.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Exceptions whose what() misbehaves; named, so that their names read the same everywhere.
namespace fm {
// what() is noexcept: an exception thrown inside it calls std::terminate.
[[noreturn]] __attribute__((noinline)) inline char const* throw_from_what() { throw std::runtime_error("from what()"); }
struct throwing_what : std::exception {
    char const* what() const noexcept override { return throw_from_what(); }
};
struct faulting_what : std::exception {
    __attribute__((no_sanitize("undefined"))) char const* what() const noexcept override {
        char const* volatile* p = nullptr;
        return *p;
    }
};
struct null_what : std::exception {
    char const* what() const noexcept override { return nullptr; }
};
}  // namespace fm

namespace ut = vexil::unit_test;
namespace tt = vexil::test_tools::tt_detail;

namespace {

char const* const file = "fault_matrix.cpp";
std::string g_place;
std::string g_fault;

void pass(std::size_t line) {
    tt::report_assertion(vexil::test_tools::assertion_result(true), vexil::lazy_ostream::instance() << "ok", file,
                         line, tt::tl_check, tt::ct_pred, 0);
}

// --- the faults; the undefined-behaviour sanitizer must let them reach the signal handlers

__attribute__((no_sanitize("undefined"))) void null_read() {
    int* volatile p = nullptr;
    int volatile v = *p;
    (void)v;
}

__attribute__((no_sanitize("undefined"))) void div_zero() {
    int volatile zero = 0;
    int volatile numerator = 7;
    int volatile r = numerator / zero;
    (void)r;
}

volatile int g_never = -1;

__attribute__((noinline)) int recurse(volatile char* outer, int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    frame[sizeof frame - 1] = outer ? outer[0] : 0;
    if (depth == g_never) return 0;
    return recurse(frame, depth + 1) + frame[7];
}

void overflow() {
    // Keep the overflow quick where the stack limit is lifted.
    rlimit lim{};
    ::getrlimit(RLIMIT_STACK, &lim);
    if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur > (64u << 20)) {
        lim.rlim_cur = 8u << 20;
        ::setrlimit(RLIMIT_STACK, &lim);
    }
    recurse(nullptr, 0);
}

// Longer than the faulty case's limit of 1 s.
void spin() {
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
    }
}

#line 300 "fault_matrix.cpp"
void throw_null_what() { throw fm::null_what(); }

void throw_system_error() {
    errno = ENOENT;
    throw vexil::system_error("open");
}

void raise_here(char const* place) {
    if (g_place != place) return;
    if (g_fault == "exception") throw std::runtime_error(std::string("raised in ") + place);
    if (g_fault == "null_read" || g_fault == "block_segv") null_read();
    if (g_fault == "div_zero") div_zero();
    if (g_fault == "abort") std::abort();
    if (g_fault == "overflow") overflow();
    if (g_fault == "timeout" || g_fault == "ignore_alarm" || g_fault == "block_alarm") spin();
    if (g_fault == "sigterm") std::raise(SIGTERM);
    if (g_fault == "sigint") std::raise(SIGINT);
    if (g_fault == "sighup") std::raise(SIGHUP);
    if (g_fault == "sigkill") std::raise(SIGKILL);
    if (g_fault == "exit") std::exit(0);
    if (g_fault == "quick_exit") std::quick_exit(0);
    if (g_fault == "alarm_cancel") {
        ::alarm(0);
        spin();
    }
    if (g_fault == "what_throws") throw fm::throwing_what();
    if (g_fault == "what_faults") throw fm::faulting_what();
    if (g_fault == "what_null") throw fm::null_what();
    if (g_fault == "no_throw_checks") {
        VEXIL_CHECK_NO_THROW(throw_null_what());
        VEXIL_CHECK_NO_THROW(throw_system_error());
        VEXIL_CHECK_THROW(throw_null_what(), std::runtime_error);
    }
    if (g_fault == "close_fds") {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        int const own = ::open("own.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (own >= 0 && ::write(own, "own\n", 4) != 4) std::abort();
    }
    if (g_fault == "fork_exit") {
        VEXIL_TEST_MESSAGE("written once, before the fork");
        pid_t const child = ::fork();
        if (child == 0) std::exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

// What the case before the faulty one leaves behind for it.
void disturb_before() {
    if (g_place != "body") return;
    if (g_fault == "ignore_alarm") std::signal(SIGALRM, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    if (g_fault == "block_alarm") sigaddset(&set, SIGALRM);
    if (g_fault == "block_segv") sigaddset(&set, SIGSEGV);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

// A global fixture of the macros' kind, whose destructor may throw.
struct dtor_fixture {
    ~dtor_fixture() noexcept(false) {
        if (g_place == "global_dtor" && g_fault == "exception") throw std::runtime_error("raised in global_dtor");
    }
};

struct faulty_fixture : ut::test_unit_fixture {
    void setup() override { raise_here("setup"); }
    void teardown() override { raise_here("teardown"); }
};

struct faulty_global_fixture : ut::global_fixture {
    void setup() override { raise_here("global"); }
    void teardown() override {}
} the_global_fixture;

struct faulty_observer : ut::test_observer {
    void test_start(ut::counter_t) override { raise_here("observer"); }
    int priority() override { return 10; }
} the_observer;

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    if (master.argc == 3) {
        g_place = master.argv[1];
        g_fault = master.argv[2];
    }
    ut::framework::register_observer(the_observer);
    if (g_place == "stdout" && g_fault == "broken_pipe") {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::dup2(ends[1], 1);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    }

    ut::test_suite* s = new ut::test_suite("s", file, 10);
    master.add(s);
    s->add(new ut::test_case("before", file, 11, [] {
        disturb_before();
        pass(11);
    }));
    ut::test_case* faulty = new ut::test_case("faulty", file, 12, [] {
        raise_here("body");
        pass(12);
    });
    faulty->fixtures.push_back(std::make_shared<faulty_fixture>());
    faulty->add_precondition([](ut::test_unit_id) -> vexil::test_tools::assertion_result {
        raise_here("precondition");
        return true;
    });
    s->add(faulty, 0, 1);
    s->add(new ut::test_case("after", file, 13, [] { pass(13); }));

    raise_here("init");
    return true;
}

}  // namespace

VEXIL_GLOBAL_FIXTURE(dtor_fixture)

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
