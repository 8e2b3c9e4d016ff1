/*
 * Tests a small add function with one case at the top level and one inside a suite.
 */
#include <vexil/test/unit_test.hpp>

int add(int a, int b) { return a + b; }

VEXIL_TEST_CASE(addition) {
    VEXIL_CHECK_EQUAL(add(2, 2), 4);
    VEXIL_TEST(add(-1, 1) == 0);
}

VEXIL_TEST_SUITE(more_arithmetic)

VEXIL_TEST_CASE(zero_is_neutral) {
    VEXIL_REQUIRE_EQUAL(add(7, 0), 7);
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("arithmetic tests")
