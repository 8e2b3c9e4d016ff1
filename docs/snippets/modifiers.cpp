#include <vexil/test/unit_test.hpp>

#include <vector>

namespace tt = vexil::test_tools;
namespace ut = vexil::unit_test;

VEXIL_TEST_CASE(tolerant_comparisons) {
    double const a = 1.0, c = 1.000001;
    VEXIL_TEST(a == c, tt::tolerance(1e-5));                  // a fraction
    VEXIL_TEST(a == c, tt::tolerance(tt::percent(0.001)));    // in percent
    VEXIL_TEST(a != 1.5, tt::tolerance(1e-5));                // not close
    VEXIL_TEST(a < 1.5, tt::tolerance(1e-5));                 // less, beyond the tolerance
    VEXIL_TEST(c <= a, tt::tolerance(1e-5));                  // less or close
}

VEXIL_TEST_CASE(collections) {
    std::vector<double> const measured{0.5, 2.000001, 8.0}, expected{0.5, 2.0, 8.0};
    VEXIL_TEST(measured == expected, tt::per_element(), tt::tolerance(1e-5));
    std::vector<int> const ab{1, 2}, abc{1, 2, 3}, b{2};
    VEXIL_TEST(ab < abc, tt::lexicographic());
    VEXIL_TEST(abc < b, tt::lexicographic());
}

// A default tolerance for every case of the suite (and of its child suites).
VEXIL_TEST_SUITE(geometry, *ut::tolerance(1e-9))

VEXIL_TEST_CASE(sums) {
    VEXIL_TEST(0.1 + 0.2 == 0.3);                        // within the suite's 1e-9
    VEXIL_TEST(0.1 + 0.2 != 0.3, tt::tolerance(0.0));    // the modifier wins: exact
}

VEXIL_TEST_SUITE_END()
