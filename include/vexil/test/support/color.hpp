#ifndef VEXIL_TEST_SUPPORT_COLOR_HPP
#define VEXIL_TEST_SUPPORT_COLOR_HPP

#include <vexil/test/config.hpp>

#include <ostream>

namespace vexil {
namespace utils {

namespace term_attr {
enum attr { NORMAL = 0, BRIGHT = 1, UNDERLINE = 4 };
}
namespace term_color {
enum color { RED = 1, GREEN = 2, YELLOW = 3, BLUE = 4, MAGENTA = 5, CYAN = 6, ORIGINAL = 9 };
}

// Writes ESC[<attr>;3<fg>;4<bg>m when use_color is set and the stream is the
// process's std::cout or std::cerr object.
VEXIL_TEST_API void setcolor(std::ostream& os, bool use_color, term_attr::attr a = term_attr::NORMAL,
                             term_color::color fg = term_color::ORIGINAL,
                             term_color::color bg = term_color::ORIGINAL);

// Writes the colour on creation and the reset (0;39;49) when the scope ends.
class VEXIL_TEST_API scope_setcolor {
public:
    scope_setcolor(bool use_color, std::ostream& os, term_attr::attr a = term_attr::NORMAL,
                   term_color::color fg = term_color::ORIGINAL, term_color::color bg = term_color::ORIGINAL);
    ~scope_setcolor();
    scope_setcolor(scope_setcolor const&) = delete;
    scope_setcolor& operator=(scope_setcolor const&) = delete;

private:
    std::ostream* m_os;
    bool m_use_color;
};

}  // namespace utils
}  // namespace vexil

#endif
