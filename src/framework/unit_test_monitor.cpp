// Runs test code under the execution monitor and condenses its errors into outcomes.
#include <vexil/test/framework.hpp>
#include <vexil/test/unit_test_monitor.hpp>
#include <vexil/test/unit_test_parameters.hpp>

namespace vexil {
namespace unit_test {

unit_test_monitor_t& unit_test_monitor_t::instance() {
    static unit_test_monitor_t the_monitor;
    return the_monitor;
}

monitor_outcome unit_test_monitor_t::execute_and_translate(std::function<void()> const& func,
                                                           std::uint64_t timeout_microseconds) {
    // Read on every call: a parameter changed between calls takes effect at the next one.
    p_catch_system_errors = runtime_config::get<bool>(runtime_config::vxrt_catch_sys_errors);
    p_timeout = timeout_microseconds;
    p_auto_start_dbg = runtime_config::get<bool>(runtime_config::vxrt_auto_start_dbg);
    p_use_alt_stack = runtime_config::get<bool>(runtime_config::vxrt_use_alt_stack);
    p_detect_fp_exceptions = runtime_config::get<bool>(runtime_config::vxrt_detect_fp_except) ? 1u : 0u;

    try {
        vexecute(func);
    } catch (execution_exception const& ex) {
        framework::exception_caught(ex);
        framework::test_unit_aborted(framework::current_test_unit());

        switch (ex.code()) {
        case execution_exception::no_error:
            return outcome_ok;
        case execution_exception::system_error:
            return outcome_system_error;
        case execution_exception::timeout_error:
            return outcome_timeout;
        case execution_exception::user_fatal_error:
        case execution_exception::system_fatal_error:
            return outcome_fatal_error;
        default:
            return outcome_unexpected_exception;
        }
    }
    return outcome_ok;
}

}  // namespace unit_test
}  // namespace vexil
