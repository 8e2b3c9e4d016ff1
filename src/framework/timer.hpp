#ifndef VEXIL_TEST_SRC_FRAMEWORK_TIMER_HPP
#define VEXIL_TEST_SRC_FRAMEWORK_TIMER_HPP

#include <cstdint>
#include <ctime>
#include <utility>

namespace vexil {
namespace unit_test {
namespace timer {

struct timer_reading {
    std::int64_t wall;    // nanoseconds
    std::int64_t system;  // processor time, nanoseconds
};

namespace ut_detail {
// Tick-to-nanosecond ratio of the monotonic counter; (0, 1) when unknown.
std::pair<std::int64_t, std::int64_t> get_time_base();
std::int64_t get_ticks();
}  // namespace ut_detail

// A wall-clock stopwatch: reads only the monotonic counter, which costs no
// system call, unlike the processor time `timer` also samples.
class wall_timer {
public:
    wall_timer() : start_wall(ut_detail::get_ticks()) {}
    // Elapsed wall time in whole microseconds.
    std::uint64_t elapsed_microseconds() const;

private:
    std::int64_t start_wall;
};

// A stopwatch started by its constructor.
class timer {
public:
    timer();
    timer_reading elapsed() const;

private:
    std::clock_t start_clock;
    std::int64_t start_wall;
};

}  // namespace timer
}  // namespace unit_test
}  // namespace vexil

#endif
