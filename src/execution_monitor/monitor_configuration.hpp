#ifndef VEXIL_TEST_SRC_EXECUTION_MONITOR_MONITOR_CONFIGURATION_HPP
#define VEXIL_TEST_SRC_EXECUTION_MONITOR_MONITOR_CONFIGURATION_HPP

#include <vexil/test/execution_monitor.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// What a monitor parameter absent from the store means.
enum class missing_parameter {
    fails,         // test code runs only after init: absent is an error
    takes_default  // preconditions are also checked by callers that skip init
};

// Declared here for the layers that run code under a monitor of their own (the
// test tree's preconditions); defined by the framework's test case monitor.
// Sets the monitor's signal and debugger properties from their four
// parameters, read on every call so that a value changed between calls takes
// effect at the next one, and its time limit (microseconds, 0: none).
void configure_monitor(execution_monitor& monitor, std::uint64_t timeout_microseconds, missing_parameter missing);

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
