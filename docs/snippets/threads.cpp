/*
 * Makes assertions from worker threads, which each case joins before it returns.
 */
#include <vexil/test/unit_test.hpp>

#include <atomic>
#include <thread>
#include <vector>

VEXIL_TEST_CASE(counter_is_exact_under_contention) {
    std::atomic<int> counter{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&counter, t] {
            VEXIL_TEST_CONTEXT("worker " << t) {
                for (int i = 0; i < 1000; ++i) VEXIL_CHECK(++counter > 0);
            }
        });
    // Joining first makes the total final: 4 workers times 1000 increments give 4000.
    for (std::thread& w : workers) w.join();
    VEXIL_CHECK_EQUAL(counter.load(), 4000);
}

VEXIL_TEST_CASE(require_in_a_worker) {
    std::thread worker([] {
        // An exception leaving a thread's function calls std::terminate, so the abort is caught in
        // here.
        try {
            VEXIL_REQUIRE(2 + 2 == 4);
            VEXIL_TEST_MESSAGE("the worker goes on");
        } catch (vexil::execution_aborted const&) {
            // a failed REQUIRE lands here: the failure is already recorded
        }
    });
    worker.join();
}
