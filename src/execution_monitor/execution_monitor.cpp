// The execution monitor: runs a function under the signal-handling scope and
// turns whatever escapes it into one execution_exception.
#include <vexil/test/execution_monitor.hpp>

#include "execution_monitor/error_reporting.hpp"
#include "execution_monitor/exception_description.hpp"
#include "execution_monitor/signal_handler.hpp"

#include <vexil/test/debug.hpp>
#include <vexil/test/exception.hpp>

#include <cxxabi.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace vexil {

void unit_test::ut_detail::throw_bad_function_call() { throw std::bad_function_call(); }

// ---------------------------------------------------------------------------
// execution_exception

execution_exception::location::location(char const* file_name, std::uint64_t line_num, char const* func)
    : file_name(file_name ? file_name : "unknown location"), line_num(line_num), function(func) {}

execution_exception::location::location(const_string file_name, std::uint64_t line_num, char const* func)
    : file_name(file_name), line_num(line_num), function(func) {}

execution_exception::execution_exception(error_code ec, const_string what_msg, location const& loc)
    : m_error_code(ec),
      m_what(what_msg.empty() ? const_string("uncaught exception, system error or abort requested") : what_msg),
      m_location(loc) {}

system_error::system_error(char const* failed_expr) : p_errno(errno), p_failed_exp(failed_expr) {}

// ---------------------------------------------------------------------------
// translators

translator_chain::~translator_chain() = default;

void execution_monitor::add_translator(std::shared_ptr<translator_chain> link) {
    if (!translator_chain_head) {
        translator_chain_head = std::move(link);
        return;
    }
    translator_chain* tail = translator_chain_head.get();
    while (tail->m_next)
        tail = tail->m_next.get();
    tail->m_next = std::move(link);
}

bool execution_monitor::remove_translator(std::type_info const& type) {
    // The newest link for the type is the innermost one.
    std::shared_ptr<translator_chain>* found = nullptr;
    for (auto* slot = &translator_chain_head; *slot; slot = &(*slot)->m_next)
        if ((*slot)->exception_type() == type)
            found = slot;
    if (!found)
        return false;
    std::shared_ptr<translator_chain> rest = std::move((*found)->m_next);
    *found = std::move(rest);
    return true;
}

// ---------------------------------------------------------------------------
// execution_monitor

execution_monitor::execution_monitor()
    : p_catch_system_errors(true),
      p_auto_start_dbg(false),
      p_timeout(0),
      p_use_alt_stack(true),
      p_detect_fp_exceptions(fpe::fpe_off),
      alt_stack_buffer(nullptr) {}

// The alternate stack is the thread's (thread_alt_stack), not the monitor's:
// alt_stack_buffer stays null, kept for the layout of the class.
execution_monitor::~execution_monitor() = default;

void execution_monitor::clear_exception_translators() { translator_chain_head.reset(); }

int execution_monitor::catch_signals(unit_test::ut_detail::callback<int()> const& F) {
    // Where the signal handlers run, so that a stack overflow can be reported.
    // Asked for at every call: a monitor may be used on several threads, and
    // each thread has its own stack.
    char* const alt_stack = p_use_alt_stack ? detail::thread_alt_stack() : nullptr;

    detail::signal_handler scope(p_catch_system_errors, p_catch_system_errors || p_detect_fp_exceptions != 0,
                                 p_timeout, p_auto_start_dbg, alt_stack);

    // The mask is not saved here: opening the scope read it already, and the
    // jump back restores it from there (unblocking the signal being handled).
    if (sigsetjmp(detail::signal_handler::jump_buffer(), 0) == 0) {
        scope.arm();
        int const result = translator_chain_head ? (*translator_chain_head)(F) : F();
        scope.take_waiting_alarm();
        return result;
    }
    scope.restore_mask_after_jump();

    // A copy leaves: the scope (and its record) is gone once the throw unwinds.
    throw detail::system_signal_exception(detail::signal_handler::captured_signal());
}

int execution_monitor::execute(unit_test::ut_detail::callback<int()> const& F) {
    if (debug::under_debugger())
        p_catch_system_errors = false;

    using ee = execution_exception;
    // The order matters: an object that several clauses match lands in the
    // first. The two clauses that only rethrow look alike, but each keeps its
    // own kind out of the catch-all: an execution_exception is already a
    // report (from report_error or a nested monitor) and must not be described
    // again as an unknown C++ exception; a thread cancellation must go on
    // unwinding, as swallowing __forced_unwind aborts the process.
    try {
        return catch_signals(F);
    } catch (detail::system_signal_exception const& ex) {
        ex.report();
        return 0;
    } catch (execution_aborted const&) {
        return 0;
    } catch (execution_exception const&) {
        throw;
    } catch (abi::__forced_unwind&) {
        // Thread cancellation must keep unwinding.
        throw;
    } catch (...) {
        // Every other type, in the order of the handler ladder (C string,
        // std::string, vexil::exception, the standard exceptions,
        // vexil::system_error, anything else): one describer serves the
        // monitor and the throw checks.
        detail::exception_description const d = detail::describe_exception(std::current_exception());
        detail::report_error(ee::cpp_exception_error, d.source, "%s", d.text.c_str());
    }
}

void execution_monitor::vexecute(unit_test::ut_detail::callback<void()> const& F) {
    execute([&F]() -> int {
        F();
        return 0;
    });
}

}  // namespace vexil
