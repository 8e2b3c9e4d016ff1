// Runs test code under the execution monitor and condenses its errors into outcomes.
#include "execution_monitor/monitor_configuration.hpp"
#include "execution_monitor/tool_lock.hpp"
#include "log/file_sink.hpp"
#include "runtime/parameter_access.hpp"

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

void ut_detail::configure_monitor(execution_monitor& monitor, std::uint64_t timeout_microseconds,
                                  missing_parameter missing) {
    static std::string const* const names[monitor_flags::count] = {
        &runtime_config::vxrt_catch_sys_errors, &runtime_config::vxrt_auto_start_dbg,
        &runtime_config::vxrt_use_alt_stack, &runtime_config::vxrt_detect_fp_except};
    // The parameters' own defaults, in the order of names.
    static bool const defaults[monitor_flags::count] = {true, false, true, false};

    runtime::arguments_store const& store = runtime_config::argument_store();
    monitor_flags& flags = s_flags();
    bool const cached = (flags.valid && flags.version == store.version()) || flags.refresh(store, names);
    // Not cached means missing or mistyped: the ordinary reads report it (a
    // mistyped value fails under either choice).
    auto const read = [&](int i) -> bool {
        if (cached) return *flags.values[i];
        return missing == missing_parameter::takes_default ? runtime_config::get_or(*names[i], defaults[i])
                                                           : runtime_config::get<bool>(*names[i]);
    };
    monitor.p_catch_system_errors = read(0);
    monitor.p_auto_start_dbg = read(1);
    monitor.p_use_alt_stack = read(2);
    monitor.p_detect_fp_exceptions = read(3) ? 1u : 0u;
    monitor.p_timeout = timeout_microseconds;
}

monitor_outcome unit_test_monitor_t::execute_and_translate(ut_detail::callback<void()> const& func,
                                                           std::uint64_t timeout_microseconds) {
    ut_detail::configure_monitor(*this, timeout_microseconds, ut_detail::missing_parameter::fails);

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
