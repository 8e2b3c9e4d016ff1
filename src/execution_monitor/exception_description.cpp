// Descriptions of caught exceptions.
#include "execution_monitor/exception_description.hpp"

#include "execution_monitor/error_reporting.hpp"
#include "execution_monitor/signal_handler.hpp"

#include <vexil/test/execution_monitor.hpp>

#include <csetjmp>
#include <cstring>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace vexil {
namespace detail {

namespace {

// Runs f; false when it threw or, on the guarded thread, raised a fatal signal.
template <typename F>
bool call_guarded(F const& f) noexcept {
    if (!on_guarded_thread()) {
        // Another thread must not open a scope: only exceptions are caught there.
        try {
            f();
            return true;
        } catch (...) {
            return false;
        }
    }
    try {
        signal_handler scope(true, true, 0, false, nullptr);
        if (sigsetjmp(signal_handler::jump_buffer(), 0) == 0) {
            scope.arm();
            try {
                f();
                return true;
            } catch (...) {
                return false;
            }
        }
        scope.restore_mask_after_jump();
        return false;
    } catch (...) {
        // The scope could not be opened: unguarded, exceptions still caught.
        try {
            f();
            return true;
        } catch (...) {
            return false;
        }
    }
}

// A standard exception reads the same whichever row caught it.
template <typename E>
void describe_standard(exception_description& d, E const& ex) {
    d.source = dynamic_cast<vexil::exception const*>(&ex);
    d.text = typeid_name(ex) + ": " + safe_what(ex);
}

}  // namespace

std::string safe_what(std::exception const& ex) {
    char const* volatile what = nullptr;
    if (!call_guarded([&ex, &what] { what = ex.what(); })) return "what() failed";
    char const* const w = what;
    return w ? std::string(w) : std::string("(null)");
}

// The rows of the monitor's handler ladder, in its order: an object matching
// several is described as the first. The order matters although the standard
// rows look identical. vexil::exception comes before them: what
// VEXIL_THROW_EXCEPTION throws derives from it and from the thrown standard
// type, and must be described with its diagnostic information and location.
// The standard rows, each class before its bases, are not one std::exception
// clause because that would miss an object whose std::exception base is
// ambiguous (one derived from two standard classes); the first unambiguous row
// catches it.
exception_description describe_exception(std::exception_ptr const& ep) {
    exception_description d;
    if (!ep) {
        d.text = "unknown type";
        return d;
    }
    try {
        std::rethrow_exception(ep);
    } catch (char const* s) {
        d.text = std::string("C string: ") + (s ? s : "(null)");
    } catch (std::string const& s) {
        d.text = "std::string: " + s;
    } catch (vexil::exception const& ex) {
        d.source = &ex;
        std::string info;
        if (call_guarded([&ex, &info] { info = ex.diagnostic_information(); }))
            d.text = info;
        else
            d.text = typeid_name(ex) + ": what() failed";
    } catch (std::bad_alloc const& ex) {
        describe_standard(d, ex);
    } catch (std::bad_cast const& ex) {
        describe_standard(d, ex);
    } catch (std::bad_typeid const& ex) {
        describe_standard(d, ex);
    } catch (std::bad_exception const& ex) {
        describe_standard(d, ex);
    } catch (std::domain_error const& ex) {
        describe_standard(d, ex);
    } catch (std::invalid_argument const& ex) {
        describe_standard(d, ex);
    } catch (std::length_error const& ex) {
        describe_standard(d, ex);
    } catch (std::out_of_range const& ex) {
        describe_standard(d, ex);
    } catch (std::range_error const& ex) {
        describe_standard(d, ex);
    } catch (std::overflow_error const& ex) {
        describe_standard(d, ex);
    } catch (std::underflow_error const& ex) {
        describe_standard(d, ex);
    } catch (std::logic_error const& ex) {
        describe_standard(d, ex);
    } catch (std::runtime_error const& ex) {
        describe_standard(d, ex);
    } catch (std::exception const& ex) {
        describe_standard(d, ex);
    } catch (vexil::system_error const& ex) {
        d.text = std::string("system_error produced by: ") + (ex.p_failed_exp ? ex.p_failed_exp : "(null)") + ": " +
                 std::strerror(static_cast<int>(ex.p_errno));
    } catch (...) {
        d.text = "unknown type";
    }
    return d;
}

}  // namespace detail
}  // namespace vexil
