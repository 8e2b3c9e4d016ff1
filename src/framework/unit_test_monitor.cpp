// Runs test code under the execution monitor and condenses its errors into outcomes.
#include "framework/tool_lock.hpp"
#include "log/file_sink.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/unit_test_monitor.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <string>
#include <typeindex>
#include <typeinfo>

namespace vexil {
namespace unit_test {

unit_test_monitor_t& unit_test_monitor_t::instance() {
    static unit_test_monitor_t the_monitor;
    return the_monitor;
}

namespace {

// The four flags every call reads, held as pointers into the argument objects:
// a value written in place is seen at once, and a replaced or removed argument
// advances the store's version, which makes the next call look them up again.
struct monitor_flags {
    static constexpr int count = 4;
    std::uint64_t version = 0;
    bool valid = false;
    runtime::argument_ptr args[count];
    bool const* values[count] = {};

    bool refresh(runtime::arguments_store const& store, std::string const* const* names) {
        valid = false;
        for (int i = 0; i < count; ++i) {
            args[i] = store.find(*names[i]);
            if (!args[i] || args[i]->p_value_type != std::type_index(typeid(bool))) return false;
            values[i] = &static_cast<runtime::typed_argument<bool> const&>(*args[i]).p_value;
        }
        version = store.version();
        valid = true;
        return true;
    }
};

monitor_flags& s_flags() {
    static monitor_flags flags;
    return flags;
}

}  // namespace

monitor_outcome unit_test_monitor_t::execute_and_translate(std::function<void()> const& func,
                                                           std::uint64_t timeout_microseconds) {
    // Read on every call: a parameter changed between calls takes effect at the next one.
    static std::string const* const names[monitor_flags::count] = {
        &runtime_config::vxrt_catch_sys_errors, &runtime_config::vxrt_auto_start_dbg,
        &runtime_config::vxrt_use_alt_stack, &runtime_config::vxrt_detect_fp_except};
    runtime::arguments_store const& store = runtime_config::argument_store();
    monitor_flags& flags = s_flags();
    if ((flags.valid && flags.version == store.version()) || flags.refresh(store, names)) {
        p_catch_system_errors = *flags.values[0];
        p_auto_start_dbg = *flags.values[1];
        p_use_alt_stack = *flags.values[2];
        p_detect_fp_exceptions = *flags.values[3] ? 1u : 0u;
    } else {
        // Missing or mistyped: the ordinary reads report it.
        p_catch_system_errors = runtime_config::get<bool>(runtime_config::vxrt_catch_sys_errors);
        p_auto_start_dbg = runtime_config::get<bool>(runtime_config::vxrt_auto_start_dbg);
        p_use_alt_stack = runtime_config::get<bool>(runtime_config::vxrt_use_alt_stack);
        p_detect_fp_exceptions = runtime_config::get<bool>(runtime_config::vxrt_detect_fp_except) ? 1u : 0u;
    }
    p_timeout = timeout_microseconds;

    framework::impl::tool_mutex_type& tools = framework::impl::tool_mutex();
    unsigned const tools_depth = tools.depth_held();
    // The file sinks check their descriptors after test code ran.
    struct test_code_marks {
        test_code_marks() { ut_detail::test_code_ran(); }
        ~test_code_marks() { ut_detail::test_code_ran(); }
    } const marks;
    try {
        vexecute(func);
    } catch (execution_exception const& ex) {
        // A signal may have jumped out of an entry in progress: the lock it held goes with it.
        tools.unwind_to(tools_depth);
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
