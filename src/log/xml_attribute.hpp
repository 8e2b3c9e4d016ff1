#ifndef VEXIL_TEST_SRC_LOG_XML_ATTRIBUTE_HPP
#define VEXIL_TEST_SRC_LOG_XML_ATTRIBUTE_HPP

#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/xml_escape.hpp>

#include <ostream>

namespace vexil {
namespace unit_test {
namespace output {

// A space, the name, ="value" with the value entity-escaped.
struct attr_value {
    attr_value(const_string n, const_string v) : name(n), value(v) {}
    const_string name;
    const_string value;
};

inline std::ostream& operator<<(std::ostream& os, attr_value const& a) {
    os << ' ' << a.name << "=\"";
    utils::print_escaped(os, a.value);
    return os << '"';
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
