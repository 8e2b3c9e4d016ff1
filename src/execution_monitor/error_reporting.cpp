// Turns a failure of the guarded code into an execution_exception whose
// message lives in one static buffer: reporting allocates nothing.
#include "execution_monitor/error_reporting.hpp"

#include <cxxabi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vexil {
namespace detail {

namespace {

// Shared by every report: the thrown record only views it, so reporting
// allocates nothing for the message.
char buf[report_buffer_size];

[[noreturn]] void report_error_v(execution_exception::error_code ec, vexil::exception const* source,
                                 char const* format, va_list args) {
    std::vsnprintf(buf, report_buffer_size - 1, format, args);
    buf[report_buffer_size - 1] = '\0';

    if (!source)
        throw execution_exception(ec, const_string(buf), execution_exception::location());

    char const* file = source->throw_file();
    int line = source->throw_line();
    throw execution_exception(ec, const_string(buf),
                              execution_exception::location(file, line == -1 ? 0u : static_cast<std::uint64_t>(line),
                                                            source->throw_function()));
}

}  // namespace

void report_error(execution_exception::error_code ec, char const* format, ...) {
    va_list args;
    va_start(args, format);
    report_error_v(ec, nullptr, format, args);
}

void report_error(execution_exception::error_code ec, vexil::exception const* source, char const* format, ...) {
    va_list args;
    va_start(args, format);
    report_error_v(ec, source, format, args);
}

std::string demangle(char const* mangled_name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled_name, nullptr, nullptr, &status);
    if (status != 0 || !readable) {
        std::free(readable);
        return mangled_name;
    }
    std::string result(readable);
    std::free(readable);
    return result;
}

}  // namespace detail
}  // namespace vexil
