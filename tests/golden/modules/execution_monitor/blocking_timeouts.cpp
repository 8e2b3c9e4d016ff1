// Bodies that exceed their time limit while blocked inside the C library, or
// while allocating; each is timed out and the next case runs.
// Tree: suite s (line 10) with sleeps (11), reads (12; from a pipe nobody
// writes), waits_for_lock (13; a mutex another thread holds), allocates (14),
// each with a time limit of 1 s, and after (15), which passes.
#include <vexil/test/unit_test.hpp>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
std::mutex g_held;
int g_pipe[2];
}  // namespace

#line 10 "blocking_timeouts.cpp"
VEXIL_TEST_SUITE(s)
VEXIL_TEST_CASE(sleeps, *vexil::unit_test::timeout(1)) { ::sleep(30); VEXIL_ERROR("sleep returned"); }
VEXIL_TEST_CASE(reads, *vexil::unit_test::timeout(1)) { char c; VEXIL_CHECK(::pipe(g_pipe) == 0); static_cast<void>(::read(g_pipe[0], &c, 1)); VEXIL_ERROR("read returned"); }
VEXIL_TEST_CASE(waits_for_lock, *vexil::unit_test::timeout(1)) { std::thread([] { g_held.lock(); for (;;) std::this_thread::sleep_for(std::chrono::hours(1)); }).detach(); std::this_thread::sleep_for(std::chrono::milliseconds(50)); g_held.lock(); VEXIL_ERROR("locked"); }
VEXIL_TEST_CASE(allocates, *vexil::unit_test::timeout(1)) { std::vector<std::string> v; for (unsigned i = 0;; ++i) { v.emplace_back(64 + i % 300, 'x'); if (v.size() > 1000) v.clear(); } }
VEXIL_TEST_CASE(after) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("blocking")
