#ifndef VEXIL_TEST_UNIT_TEST_MONITOR_HPP
#define VEXIL_TEST_UNIT_TEST_MONITOR_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/support/callback.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {

// Result of one guarded call and of executing a unit; smaller is worse,
// combined by minimum.
enum monitor_outcome : std::int32_t {
    outcome_ok = 0,
    outcome_setup_failure = -1,
    outcome_unexpected_exception = -2,
    outcome_system_error = -3,
    outcome_timeout = -4,
    outcome_fatal_error = -5
};

inline bool is_critical(monitor_outcome o) { return o <= outcome_fatal_error; }

// A time budget in microseconds: 0 unlimited, all ones used up.
constexpr std::uint64_t timeout_exceeded = ~static_cast<std::uint64_t>(0);

class VEXIL_TEST_API unit_test_monitor_t : public execution_monitor {
public:
    static unit_test_monitor_t& instance();

    monitor_outcome execute_and_translate(ut_detail::callback<void()> const& func,
                                          std::uint64_t timeout_microseconds = 0);

private:
    unit_test_monitor_t() = default;
};

}  // namespace unit_test
}  // namespace vexil

#endif
