#ifndef VEXIL_TEST_TESTS_UNIT_COMMON_ESCAPE_CODES_HPP
#define VEXIL_TEST_TESTS_UNIT_COMMON_ESCAPE_CODES_HPP

// The terminal colour sequences the usage and help texts are expected to hold.
#include <string>

namespace escape_codes {
inline std::string const esc = "\x1b[";
inline std::string const green = esc + "1;32;49m";
inline std::string const yellow = esc + "1;33;49m";
inline std::string const bright = esc + "1;39;49m";
inline std::string const reset = esc + "0;39;49m";
}  // namespace escape_codes

#endif
