/*
 * Adds one case to suite mixed; both checks fail, v being 2.
 */
#include <vexil/test/unit_test.hpp>

#line 1 "umbrella_part.cpp"
VEXIL_TEST_SUITE(mixed)
VEXIL_TEST_CASE(umbrella_case, *vexil::unit_test::label("umbrella")) {
    int v = 2;
    VEXIL_CHECK_EQUAL(v, 3);
    VEXIL_TEST(v == 4);
}
VEXIL_TEST_SUITE_END()
