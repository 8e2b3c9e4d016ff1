// Assertions, messages, checkpoints and faults from threads other than the one
// running the tree.
//   gm_threads --run_test=count [framework arguments]
//   gm_threads --run_test=faults [framework arguments] -- <fault>
//   gm_threads --run_test=late [framework arguments]
//   gm_threads --run_test=interrupted [framework arguments]
// fault: null_read (a worker reads through a null pointer), throw (an
// exception escapes a worker's function), require (a failed VEXIL_REQUIRE
// escapes a worker's function), alarm (SIGALRM arrives on a worker: the
// time-out must still interrupt the body), none. The body of faults/faulty waits in
// join() for its worker; faults/after is never reached when it faults.
// interrupted/spinning is interrupted by its time-out while it and a worker
// make assertions; interrupted/joins then waits for the worker.
// late/outlives leaves a detached thread that makes assertions, messages and
// contexts from the end of the run until the process is gone.
//
// Built with the warnings users turn on: the headers must stay clean under them.
#include <vexil/test/unit_test.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#line 1 "threads.cpp"
namespace {

constexpr int workers = 8;

// Runs f(t) on threads 0..workers-1 and, at the same time, f(workers) on the
// thread of the body.
template <typename F>
void on_all_threads(F const& f) {
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t) threads.emplace_back([&f, t] { f(t); });
    f(workers);
    for (std::thread& th : threads) th.join();
}

std::string fault() {
    vexil::unit_test::master_test_suite_t const& m = vexil::unit_test::framework::master_test_suite();
    return m.argc > 1 ? m.argv[1] : "none";
}

__attribute__((no_sanitize("undefined"))) void null_read() {
    int* volatile p = nullptr;
    int volatile v = *p;
    static_cast<void>(v);
}

}  // namespace

VEXIL_TEST_SUITE(faults)

VEXIL_TEST_CASE(before) { VEXIL_CHECK(true); }

VEXIL_TEST_CASE(faulty, *vexil::unit_test::timeout(30)) {
    std::string const f = fault();
    VEXIL_TEST_CHECKPOINT("body waits for its worker");
    if (f == "alarm") {
        // Detached before the signal is sent: the body never comes back to join it.
        static std::atomic<bool> detached{false};
        std::thread([] {
            while (!detached) std::this_thread::yield();
            std::raise(SIGALRM);
        }).detach();
        detached = true;
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread worker([&f] {
        VEXIL_TEST_CHECKPOINT("worker starts");
        if (f == "null_read") {
            VEXIL_TEST_CONTEXT("worker context") {
                VEXIL_TEST_CHECKPOINT("worker reads");
                null_read();
            }
        } else if (f == "throw") {
            throw std::runtime_error("out of the worker");
        } else if (f == "require") {
            VEXIL_REQUIRE_EQUAL(f.size(), 0u);
        }
        VEXIL_CHECK(true);
    });
    worker.join();
    VEXIL_CHECK(true);
}

VEXIL_TEST_CASE(after) { VEXIL_CHECK(true); }

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(count)

// 9 x 100,000 passed checks.
VEXIL_TEST_CASE(passing) {
    on_all_threads([](int) {
        for (int i = 0; i < 100000; ++i) VEXIL_CHECK_EQUAL(i, i);
    });
}

// 9 x 500 failed checks, each inside its thread's own context.
VEXIL_TEST_CASE(failing) {
    on_all_threads([](int t) {
        VEXIL_TEST_CONTEXT("worker " << t) {
            for (int i = 0; i < 500; ++i) VEXIL_CHECK_EQUAL(t, -1);
        }
    });
}

// Per thread: 10 passed, 10 failed assertions, 10 failed warnings, 10 messages.
VEXIL_TEST_CASE(tools) {
    on_all_threads([](int t) {
        for (int i = 0; i < 10; ++i) {
            VEXIL_TEST_INFO("thread " << t << " round " << i);
            VEXIL_TEST(t >= 0);
            VEXIL_TEST_CHECKPOINT("thread " << t);
            VEXIL_WARN(t < 0);
            VEXIL_TEST_PASSPOINT();
            VEXIL_ERROR("error from thread " << t);
            VEXIL_TEST_MESSAGE("message from thread " << t);
        }
    });
}

// A failed REQUIRE in a worker that catches the abort: one failure per
// thread, and the case is aborted.
VEXIL_TEST_CASE(require_caught) {
    on_all_threads([](int t) {
        if (t == workers) return;
        try {
            VEXIL_REQUIRE(t < 0);
            VEXIL_ERROR("not reached");
        } catch (vexil::execution_aborted const&) {
        }
    });
}

VEXIL_TEST_SUITE_END()

namespace {
std::atomic<bool> g_run_over{false};

struct run_end_observer : vexil::unit_test::test_observer {
    void test_finish() override { g_run_over = true; }
} g_run_end;
}  // namespace

VEXIL_TEST_SUITE(late)

VEXIL_TEST_CASE(outlives) {
    vexil::unit_test::framework::register_observer(g_run_end);
    std::thread([] {
        while (!g_run_over) std::this_thread::yield();
        for (int i = 0;; ++i) {
            VEXIL_TEST_CONTEXT("late " << i) {
                VEXIL_ERROR("after the run");
                VEXIL_TEST_MESSAGE("late message");
                VEXIL_CHECK_EQUAL(i, i);
                VEXIL_TEST_CHECKPOINT("late");
            }
        }
    }).detach();
    VEXIL_CHECK(true);
}

VEXIL_TEST_SUITE_END()

namespace {
std::atomic<bool> g_stop{false};
std::thread g_spinner;
}  // namespace

// A time-out that interrupts the body in the middle of its assertions: the
// lock they hold must not stay taken, or the worker could never finish.
VEXIL_TEST_SUITE(interrupted)

VEXIL_TEST_CASE(spinning, *vexil::unit_test::timeout(1)) {
    g_spinner = std::thread([] {
        while (!g_stop) VEXIL_CHECK(true);
    });
    for (;;) VEXIL_CHECK_EQUAL(1, 2);
}

VEXIL_TEST_CASE(joins) {
    g_stop = true;
    g_spinner.join();
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("threads")
