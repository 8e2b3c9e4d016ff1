#ifndef VEXIL_TEST_SRC_LOG_XML_TEXT_HPP
#define VEXIL_TEST_SRC_LOG_XML_TEXT_HPP

#include <vexil/test/support/const_string.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace vexil {
namespace utils {

// The longest CDATA section written: longer text continues in the next section.
constexpr std::size_t max_cdata_section = std::size_t{1} << 20;

// The escapes of print_escaped and print_escaped_cdata, appended to a string.
// The CDATA forms continue a section that holds section_bytes bytes already,
// and leave there what the last section holds.
void append_escaped(std::string& out, const_string value);
void append_escaped_cdata(std::string& out, const_string value, std::size_t& section_bytes);
void print_escaped_cdata(std::ostream& os, const_string value, std::size_t& section_bytes);

}  // namespace utils
}  // namespace vexil

#endif
