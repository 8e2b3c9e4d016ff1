#ifndef VEXIL_SRC_EXECUTION_MONITOR_EXCEPTION_DESCRIPTION_HPP
#define VEXIL_SRC_EXECUTION_MONITOR_EXCEPTION_DESCRIPTION_HPP

// One description of a caught exception, for the execution monitor's report
// and for the throw checks of the assertion tools alike.
#include <vexil/test/exception.hpp>

#include <exception>
#include <string>

namespace vexil {
namespace detail {

// The text the monitor reports for the exception, and the vexil::exception
// (if it is one) whose throw location goes with it. Never throws and never
// crashes on the exception's own code: what() runs guarded, and one that
// throws or faults reads "what() failed", one that returns null "(null)".
struct exception_description {
    std::string text;
    vexil::exception const* source = nullptr;
};
exception_description describe_exception(std::exception_ptr const& ep);

// what(), guarded as above.
std::string safe_what(std::exception const& ex);

}  // namespace detail
}  // namespace vexil

#endif
