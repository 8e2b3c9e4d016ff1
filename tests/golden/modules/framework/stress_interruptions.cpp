// Runs that are interrupted: driven by tests/stress/stress.py, which repeats
// them under load and checks every document. One suite per scenario, chosen
// with --run_test:
//   loop      looping/fails checks in a loop until its time-out; next passes.
//   alloc     allocating/fails allocates strings until its time-out while a
//             detached thread sleeps; next passes.
//   many      3000 cases of a few checks each (some failing, some messages),
//             for termination signals sent at random moments.
//   exits     a worker calls exit() while other workers and the body log.
//   late      the last case leaves a thread making assertions after the run.
// With VEXIL_STRESS_TERMINATE_IN_INIT set, the initialization function sends
// the process SIGTERM: the signal comes while the run is being set up.
#include <vexil/test/unit_test.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace vexil::unit_test;

namespace {

char const* const file = "stress_interruptions.cpp";

void looping() {
    for (int i = 0;; ++i) VEXIL_CHECK_EQUAL(i, -1);
}

void allocating() {
    std::thread([] { std::this_thread::sleep_for(std::chrono::hours(1)); }).detach();
    std::vector<std::string> kept;
    for (unsigned long i = 0;; ++i) {
        kept.emplace_back(std::to_string(i) + std::string(64 + i % 512, 'x'));
        if (kept.size() > 4096) kept.clear();
    }
}

void passes() { VEXIL_CHECK(true); }

void small_case(int n) {
    std::string text(static_cast<std::size_t>(16 + n % 64), 'y');
    for (int i = 0; i < 20; ++i) VEXIL_CHECK_EQUAL(text.size() + static_cast<std::size_t>(i), text.size() + i);
    if (n % 7 == 0) VEXIL_CHECK_MESSAGE(n % 2 == 1, "case " << n << " fails <on purpose> & logs");
    if (n % 11 == 0) VEXIL_TEST_MESSAGE("message from case " << n);
}

void exits() {
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&stop, t] {
            while (!stop) {
                VEXIL_CHECK_MESSAGE(t < 0, "worker " << t << " logs");
                VEXIL_TEST_MESSAGE("worker " << t);
            }
        });
    workers.emplace_back([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(3);
    });
    for (;;) VEXIL_CHECK_MESSAGE(false, "body logs");
}

std::atomic<bool> g_late_started{false};

void outlives() {
    std::thread([] {
        for (;;) {
            VEXIL_ERROR("late");
            g_late_started = true;
        }
    }).detach();
    // At least one of its errors counts: the run fails whatever the timing.
    while (!g_late_started) std::this_thread::yield();
}

bool init() {
    if (std::getenv("VEXIL_STRESS_TERMINATE_IN_INIT")) std::raise(SIGTERM);
    master_test_suite_t& master = framework::master_test_suite();

    test_suite* loop = new test_suite("loop", file, 1);
    loop->add(new test_case("looping", file, 2, &looping), 0, 1);
    loop->add(new test_case("next", file, 3, &passes));
    master.add(loop);

    test_suite* alloc = new test_suite("alloc", file, 10);
    alloc->add(new test_case("allocating", file, 11, &allocating), 0, 1);
    alloc->add(new test_case("next", file, 12, &passes));
    master.add(alloc);

    test_suite* many = new test_suite("many", file, 20);
    for (int n = 0; n < 3000; ++n)
        many->add(new test_case("c" + std::to_string(n), file, 21, [n] { small_case(n); }));
    master.add(many);

    test_suite* ex = new test_suite("exits", file, 30);
    ex->add(new test_case("exiting", file, 31, &exits));
    master.add(ex);

    test_suite* late = new test_suite("late", file, 40);
    late->add(new test_case("first", file, 41, &passes));
    late->add(new test_case("outlives", file, 42, &outlives));
    master.add(late);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
