#ifndef VEXIL_SRC_EXECUTION_MONITOR_ERROR_REPORTING_HPP
#define VEXIL_SRC_EXECUTION_MONITOR_ERROR_REPORTING_HPP

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/exception.hpp>

#include <cstddef>
#include <string>
#include <typeinfo>

namespace vexil {
namespace detail {

// Size of the process-wide buffer every reported message is formatted into;
// the execution_exception thrown refers to it, so a message lives until the
// next report.
constexpr std::size_t report_buffer_size = 4096;

// Formats into the buffer and throws execution_exception with the unknown location.
[[noreturn]] void report_error(execution_exception::error_code ec, char const* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same, with the throw location of source (which may be null).
[[noreturn]] void report_error(execution_exception::error_code ec, vexil::exception const* source, char const* format,
                               ...) __attribute__((format(printf, 3, 4)));

// The readable form of a mangled type name; the name itself when it cannot be demangled.
std::string demangle(char const* mangled_name);

// The demangled name of the dynamic type of ex.
template <typename T>
std::string typeid_name(T const& ex) {
    return demangle(typeid(ex).name());
}

}  // namespace detail
}  // namespace vexil

#endif
