#include <vexil/test/support/color.hpp>

#include <cstdio>
#include <iostream>

namespace vexil {
namespace utils {

void setcolor(std::ostream& os, bool use_color, term_attr::attr a, term_color::color fg, term_color::color bg) {
    if (!use_color || (&os != &std::cout && &os != &std::cerr)) return;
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
