// The elements of a composite follow the same rules as the values they stand
// for: a user's printer for std::string is used inside a vector too, and a
// decorator's default tolerance reaches the elements compared by per_element.
#include <vexil/test/unit_test.hpp>

#include <ostream>
#include <string>
#include <vector>

#line 1 "tt_element_rules.cpp"
namespace vexil {
namespace test_tools {
namespace tt_detail {
template <>
struct print_log_value<std::string> {
    void operator()(std::ostream& os, std::string const& s) const { os << "S<" << s << ">"; }
};
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

namespace tt = vexil::test_tools;

VEXIL_TEST_CASE(user_string_printer) {
    std::vector<std::string> v{"x"}, w{"y"};
    VEXIL_CHECK_EQUAL(v, w);
}

VEXIL_TEST_CASE(default_tolerance_per_element, *vexil::unit_test::tolerance(1e-3)) {
    std::vector<double> a{1, 2}, close{1, 2.0001}, far{1, 3};
    VEXIL_TEST(a == close, tt::per_element());
    VEXIL_TEST(a == far, tt::per_element());
}

VEXIL_TEST_MAIN("element rules")
