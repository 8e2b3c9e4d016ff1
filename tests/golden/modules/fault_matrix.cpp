// One fault raised in one place of a small run:
//   gm_fault_matrix [framework arguments] -- <place> <fault>
// place: body, setup, teardown (a fixture of the faulty case), global (a global
//        fixture's set-up), observer (a user observer's test_start), init (the
//        initialization function), precondition (a precondition of the faulty case)
// fault: exception, null_read, div_zero, abort, overflow, timeout
//
// Tree: suite s (line 10) with the cases before (11), faulty (12; time limit 1 s)
// and after (13); before and after make one passing assertion each.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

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

void raise_here(char const* place) {
    if (g_place != place) return;
    if (g_fault == "exception") throw std::runtime_error(std::string("raised in ") + place);
    if (g_fault == "null_read") null_read();
    if (g_fault == "div_zero") div_zero();
    if (g_fault == "abort") std::abort();
    if (g_fault == "overflow") overflow();
    if (g_fault == "timeout") spin();
}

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

    ut::test_suite* s = new ut::test_suite("s", file, 10);
    master.add(s);
    s->add(new ut::test_case("before", file, 11, [] { pass(11); }));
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

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
