#ifndef VEXIL_TEST_SUPPORT_XML_ESCAPE_HPP
#define VEXIL_TEST_SUPPORT_XML_ESCAPE_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>

#include <ostream>

namespace vexil {
namespace utils {

// Writes text with < > & ' " replaced by &lt; &gt; &amp; &apos; &quot;.
VEXIL_TEST_API void print_escaped(std::ostream& os, const_string value);
// Writes the value for use inside a CDATA section, splitting every "]]>", and
// the section itself where it would grow beyond 1 MB.
VEXIL_TEST_API void print_escaped_cdata(std::ostream& os, const_string value);

}  // namespace utils

namespace unit_test {
namespace output {
// The text after the last '/' or '\'; the whole path when it has neither.
VEXIL_TEST_API const_string file_basename(const_string path);
}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
