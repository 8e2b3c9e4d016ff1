#ifndef VEXIL_TEST_SRC_LOG_XML_TEXT_HPP
#define VEXIL_TEST_SRC_LOG_XML_TEXT_HPP

#include <vexil/test/support/const_string.hpp>

#include <string>

namespace vexil {
namespace utils {

// The escapes of print_escaped and print_escaped_cdata, appended to a string.
void append_escaped(std::string& out, const_string value);
void append_escaped_cdata(std::string& out, const_string value);

}  // namespace utils
}  // namespace vexil

#endif
