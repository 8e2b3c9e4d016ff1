// Inputs a check must refuse or show whole: tolerances that are not numbers
// from 0 up, given as a modifier, and collections of different sizes under
// per_element, which print both collections.
#include <vexil/test/unit_test.hpp>

#include <limits>
#include <vector>

namespace tt = vexil::test_tools;

#line 1 "refused_inputs.cpp"
VEXIL_TEST_CASE(invalid_tolerance) {
    double const a = 1.0, b = 1.05, c = 2.0;
    double const nan = std::numeric_limits<double>::quiet_NaN();
    VEXIL_TEST(a == b, tt::tolerance(-0.25));
    VEXIL_TEST(a != c, tt::tolerance(-0.25));
    VEXIL_TEST(a == b, tt::tolerance(tt::percent(-10.0)));
    VEXIL_TEST(a == a, tt::tolerance(nan));
    VEXIL_TEST(a < c, tt::tolerance(tt::percent(nan)));
    std::vector<double> const v{1.0, 2.0}, w{1.0, 2.0};
    VEXIL_TEST(v == w, tt::per_element(), tt::tolerance(-0.5));
}

VEXIL_TEST_CASE(valid_tolerance) {
    double const a = 1.0, b = 1.05;
    VEXIL_TEST(a == b, tt::tolerance(0.0));
    VEXIL_TEST(a == b, tt::tolerance(std::numeric_limits<double>::infinity()));
}

VEXIL_TEST_CASE(sizes_differ) {
    std::vector<int> const v{1, 2, 3}, x{1, 2};
    VEXIL_TEST(v == x, tt::per_element());
    VEXIL_TEST(x != v, tt::per_element());
    std::vector<int> const y{1, 5, 3};
    VEXIL_TEST(v == y, tt::per_element());
}

VEXIL_TEST_MAIN("refused inputs")
