// A module built against the installed package.
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_SUITE(installed)

VEXIL_TEST_CASE(arithmetic, *vexil::unit_test::label("fast")) {
    int const a = 2;
    VEXIL_CHECK_EQUAL(a + a, 4);
    VEXIL_TEST(a * a == 4);
}

VEXIL_TEST_CASE(strings) { VEXIL_CHECK_EQUAL(std::string("ab") + "c", "abc"); }

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("consumer module")
