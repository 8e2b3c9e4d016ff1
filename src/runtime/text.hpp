#ifndef VEXIL_TEST_SRC_RUNTIME_TEXT_HPP
#define VEXIL_TEST_SRC_RUNTIME_TEXT_HPP

namespace vexil {
namespace runtime {

// The blanks that separate words of help texts and surround argument values:
// narrower than isspace, which also takes vertical tabs and form feeds.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace runtime
}  // namespace vexil

#endif
