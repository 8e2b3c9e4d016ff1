// Terminal colour escapes for the log, the report, the progress bar and help:
// written only to a standard stream, and left to the default only to one
// that is a terminal.
#include <vexil/test/support/color.hpp>

#include "runtime/parameter_access.hpp"
#include "runtime/standard_streams.hpp"

#include <cstdio>

#include <unistd.h>

namespace vexil {
namespace utils {

namespace {

// Asked once per stream: where the standard streams lead does not change during a run.
bool is_terminal(std::ostream const& os) {
    static bool const out = ::isatty(STDOUT_FILENO) == 1;
    static bool const err = ::isatty(STDERR_FILENO) == 1;
    return &os == &vexil::detail::standard_output() ? out : err;
}

}  // namespace

void setcolor(std::ostream& os, bool use_color, term_attr::attr a, term_color::color fg, term_color::color bg) {
    if (!use_color || (&os != &vexil::detail::standard_output() && &os != &vexil::detail::standard_error())) return;
    // Escapes in a pipe or a file corrupt what tools read there.
    if (!unit_test::runtime_config::color_output_explicit() && !is_terminal(os)) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c[%c;3%c;4%cm", 0x1B, static_cast<char>('0' + a), static_cast<char>('0' + fg),
                  static_cast<char>('0' + bg));
    os << buf;
}

scope_setcolor::scope_setcolor(bool use_color, std::ostream& os, term_attr::attr a, term_color::color fg,
                               term_color::color bg)
    : m_os(&os), m_use_color(use_color) {
    setcolor(os, use_color, a, fg, bg);
}

scope_setcolor::~scope_setcolor() { setcolor(*m_os, m_use_color); }

}  // namespace utils
}  // namespace vexil
