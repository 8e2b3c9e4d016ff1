#include <vexil/test/execution_monitor.hpp>

#include "execution_monitor/error_reporting.hpp"
#include "execution_monitor/signal_handler.hpp"

#include <vexil/test/debug.hpp>
#include <vexil/test/exception.hpp>

#include <cxxabi.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace vexil {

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
      p_detect_fp_exceptions(fpe::fpe_off) {}

execution_monitor::~execution_monitor() { detail::signal_batch::forget_stack(alt_stack_buffer.get()); }

int execution_monitor::catch_signals(std::function<int()> const& F) {
    if (p_use_alt_stack && !alt_stack_buffer)
        alt_stack_buffer.reset(new char[alt_stack_size]);

    detail::signal_handler scope(p_catch_system_errors, p_catch_system_errors || p_detect_fp_exceptions != 0,
                                 p_timeout, p_auto_start_dbg, p_use_alt_stack ? alt_stack_buffer.get() : nullptr);

    // The mask is saved so that the jump back unblocks the signal being handled.
    if (sigsetjmp(detail::signal_handler::jump_buffer(), 1) == 0) {
        scope.arm();
        return translator_chain_head ? (*translator_chain_head)(F) : F();
    }

    // A copy leaves: the scope (and its record) is gone once the throw unwinds.
    throw detail::system_signal_exception(detail::signal_handler::captured_signal());
}

namespace {

using ee = execution_exception;

// The message of every standard exception: dynamic type name, ": ", what().
template <typename E>
[[noreturn]] void report_standard(E const& ex) {
    detail::report_error(ee::cpp_exception_error, dynamic_cast<vexil::exception const*>(&ex), "%s: %s",
                         detail::typeid_name(ex).c_str(), ex.what());
}

}  // namespace

int execution_monitor::execute(std::function<int()> const& F) {
    if (debug::under_debugger())
        p_catch_system_errors = false;

    // The order matters: an object matching several handlers lands in the first.
    try {
        return catch_signals(F);
    } catch (char const* ex) {
        detail::report_error(ee::cpp_exception_error, "C string: %s", ex);
    } catch (std::string const& ex) {
        detail::report_error(ee::cpp_exception_error, "std::string: %s", ex.c_str());
    } catch (vexil::exception const& ex) {
        detail::report_error(ee::cpp_exception_error, &ex, "%s", ex.diagnostic_information().c_str());
    } catch (std::bad_alloc const& ex) {
        report_standard(ex);
    } catch (std::bad_cast const& ex) {
        report_standard(ex);
    } catch (std::bad_typeid const& ex) {
        report_standard(ex);
    } catch (std::bad_exception const& ex) {
        report_standard(ex);
    } catch (std::domain_error const& ex) {
        report_standard(ex);
    } catch (std::invalid_argument const& ex) {
        report_standard(ex);
    } catch (std::length_error const& ex) {
        report_standard(ex);
    } catch (std::out_of_range const& ex) {
        report_standard(ex);
    } catch (std::range_error const& ex) {
        report_standard(ex);
    } catch (std::overflow_error const& ex) {
        report_standard(ex);
    } catch (std::underflow_error const& ex) {
        report_standard(ex);
    } catch (std::logic_error const& ex) {
        report_standard(ex);
    } catch (std::runtime_error const& ex) {
        report_standard(ex);
    } catch (std::exception const& ex) {
        report_standard(ex);
    } catch (vexil::system_error const& ex) {
        detail::report_error(ee::cpp_exception_error, "system_error produced by: %s: %s", ex.p_failed_exp,
                             std::strerror(static_cast<int>(ex.p_errno)));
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
        detail::report_error(ee::cpp_exception_error, "unknown type");
    }
}

void execution_monitor::vexecute(std::function<void()> const& F) {
    execute([&F]() -> int {
        F();
        return 0;
    });
}

}  // namespace vexil
