/*
 * Composes an XML attribute in a string; the stream operator goes through that same path, so both
 * outputs hold the same bytes.
 */
#ifndef VEXIL_TEST_SRC_LOG_XML_ATTRIBUTE_HPP
#define VEXIL_TEST_SRC_LOG_XML_ATTRIBUTE_HPP

#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/xml_escape.hpp>

#include "log/xml_text.hpp"

#include <ostream>
#include <string>

namespace vexil {
namespace unit_test {
namespace output {

// A space, the name, ="value" with the value entity-escaped.
struct attr_value {
    attr_value(const_string n, const_string v) : name(n), value(v) {}
    const_string name;
    const_string value;
};

inline void append_attribute(std::string& out, attr_value const& a) {
    out += ' ';
    // Only the value is escaped, so the name must already be a valid XML name.
    out.append(a.name.begin(), a.name.size());
    out += "=\"";
    utils::append_escaped(out, a.value);
    out += '"';
}

inline std::ostream& operator<<(std::ostream& os, attr_value const& a) {
    std::string text;
    append_attribute(text, a);
    // Unformatted output: a width or fill set on the stream does not pad the attribute.
    return os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
