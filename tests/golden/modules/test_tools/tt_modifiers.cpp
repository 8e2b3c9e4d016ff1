// The modifiers of VEXIL_TEST: tolerance on every floating-point operator, as
// a fraction and in percent, at every level; per_element on collections
// (sizes, values, with a tolerance); lexicographic ordering; the tolerance
// decorator's default, inherited and overridden. Each suite has a case of
// checks that hold (*/passing) and one of checks that do not (*/failing).
#include <vexil/test/data/test_case.hpp>
#include <vexil/test/unit_test.hpp>

#include <array>
#include <list>
#include <vector>

namespace tt = vexil::test_tools;
namespace ut = vexil::unit_test;
namespace data = vexil::unit_test::data;

#line 1 "tt_modifiers.cpp"
// a and b are close under 1e-05 (relative difference 1e-06); a and c are not (0.1).
VEXIL_TEST_SUITE(tolerance)
VEXIL_TEST_CASE(passing) {
    double const a = 1.0, b = 1.000001, c = 1.1;
    int const one = 1;
    VEXIL_TEST(a == b, tt::tolerance(1e-5));
    VEXIL_TEST(a != c, tt::tolerance(1e-5));
    VEXIL_TEST(a < c, tt::tolerance(1e-5));
    VEXIL_TEST(b <= a, tt::tolerance(1e-5));
    VEXIL_TEST(c > a, tt::tolerance(1e-5));
    VEXIL_TEST(a >= b, tt::tolerance(1e-5));
    VEXIL_TEST(a == c, tt::tolerance(tt::percent(10.5)));
    VEXIL_TEST(one == b, tt::tolerance(1e-5));
    // A relative difference equal to the tolerance is within it.
    VEXIL_TEST(a == 1.25, tt::tolerance(0.25));
}
VEXIL_TEST_CASE(failing) {
    double const a = 1.0, b = 1.000001, c = 1.1;
    int const one = 1;
    VEXIL_TEST(a == c, tt::tolerance(1e-5));
    VEXIL_TEST(a != b, tt::tolerance(1e-5));
    // Less, but close: not strictly less under the tolerance.
    VEXIL_TEST(a < b, tt::tolerance(1e-5));
    VEXIL_TEST(c < a, tt::tolerance(1e-5));
    VEXIL_TEST(c <= a, tt::tolerance(1e-5));
    VEXIL_TEST(b > a, tt::tolerance(1e-5));
    VEXIL_TEST(a >= c, tt::tolerance(1e-5));
    VEXIL_TEST(a == c, tt::tolerance(tt::percent(5)));
    // The strong rule: 0.25 relative to a, 0.2 relative to 1.25; the larger counts, either way round.
    VEXIL_TEST(a == 1.25, tt::tolerance(0.22));
    VEXIL_TEST(1.25 == a, tt::tolerance(0.22));
    VEXIL_CHECK_CLOSE_FRACTION(a, 1.25, 0.22);
    // Integers compare exactly, whatever the tolerance.
    VEXIL_TEST(one == 2, tt::tolerance(1.0));
}
VEXIL_TEST_CASE(levels) {
    double const a = 1.0, c = 1.1;
    VEXIL_TEST_WARN(a == c, tt::tolerance(1e-5));
    VEXIL_TEST_REQUIRE(a == c, tt::tolerance(tt::percent(1)));
    VEXIL_TEST(a == c);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(per_element)
VEXIL_TEST_CASE(passing) {
    std::vector<int> const v{1, 2, 3}, w{2, 3, 4};
    std::list<int> const l{1, 2, 3};
    std::vector<double> const d{1.0, 2.0, 3.0};
    std::array<double, 3> const e{{1.000001, 2.000002, 3.0}};
    VEXIL_TEST(v == l, tt::per_element());
    VEXIL_TEST(v < w, tt::per_element());
    VEXIL_TEST(d == e, tt::per_element(), tt::tolerance(1e-5));
    VEXIL_TEST(d == e, tt::tolerance(1e-5), tt::per_element());
}
VEXIL_TEST_CASE(failing) {
    std::vector<int> const v{1, 2, 3}, w{1, 4, 5}, x{1, 2};
    std::vector<double> const d{1.0, 2.0, 3.0}, e{1.000001, 2.1, 3.0}, f{1.000001, 3.0};
    VEXIL_TEST(v == w, tt::per_element());
    VEXIL_TEST(v == x, tt::per_element());
    VEXIL_TEST(v < w, tt::per_element());
    VEXIL_TEST(v != w, tt::per_element());
    VEXIL_TEST(d == e, tt::per_element(), tt::tolerance(1e-5));
    VEXIL_TEST(d == e, tt::per_element());
    // Each element by the tolerant rule: 1 is less than 1.000001, but close.
    VEXIL_TEST(x < f, tt::per_element(), tt::tolerance(1e-5));
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(lexicographic)
VEXIL_TEST_CASE(passing) {
    std::vector<int> const l{1, 3}, i{1, 2}, p{1};
    std::list<int> const j{1, 2};
    VEXIL_TEST(i < l, tt::lexicographic());
    VEXIL_TEST(p < i, tt::lexicographic());
    VEXIL_TEST(i <= j, tt::lexicographic());
    VEXIL_TEST(l > i, tt::lexicographic());
    VEXIL_TEST(i >= j, tt::lexicographic());
}
VEXIL_TEST_CASE(failing) {
    std::vector<int> const l{1, 3}, i{1, 2}, p{1};
    std::list<int> const j{1, 2};
    VEXIL_TEST(l < i, tt::lexicographic());
    VEXIL_TEST(i < j, tt::lexicographic());
    VEXIL_TEST(l <= i, tt::lexicographic());
    VEXIL_TEST(p > i, tt::lexicographic());
    VEXIL_TEST(p >= i, tt::lexicographic());
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(decorated, *ut::tolerance(1e-3))
VEXIL_TEST_CASE(default_and_override) {
    double const a = 1.0, b = 1.0001, c = 1.01;
    int const one = 1;
    VEXIL_TEST(a == b);
    VEXIL_TEST(one == b);
    VEXIL_TEST(a < c);
    VEXIL_TEST(a == c);
    VEXIL_TEST(a == b, tt::tolerance(1e-6));
    VEXIL_TEST(a == c, tt::tolerance(0.1));
}
// The cases a data-driven case makes are children of the decorated unit too.
VEXIL_DATA_TEST_CASE(samples, data::make({1.0001, 1.01}), x) {
    VEXIL_TEST(x == 1.0);
}
VEXIL_TEST_SUITE(inner)
VEXIL_TEST_CASE(inherits) {
    VEXIL_TEST(1.0 == 1.0001);
    VEXIL_TEST(1.0 == 1.01);
}
// The nearest decorated unit gives the default.
VEXIL_TEST_CASE(own_default, *ut::tolerance(tt::percent(5))) {
    VEXIL_TEST(1.0 == 1.01);
    VEXIL_TEST(1.0 == 1.1);
}
VEXIL_TEST_SUITE_END()
VEXIL_TEST_SUITE_END()

VEXIL_TEST_CASE(undecorated) {
    double const a = 1.0, b = 1.0001;
    VEXIL_TEST(a == b);
}

VEXIL_TEST_SUITE(decorated_collections, *ut::tolerance(1e-3))
// Element-wise comparisons of doubles are floating-point comparisons in VEXIL_TEST as well.
VEXIL_TEST_CASE(per_element_default) {
    std::vector<double> const d{1.0, 2.0}, e{1.0001, 2.1};
    VEXIL_TEST(d == e, tt::per_element());
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt modifiers")
