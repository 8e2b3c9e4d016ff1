// A module built against the installed package.
#include <vexil/test/unit_test.hpp>

#include <map>
#include <string>
#include <tuple>
#include <utility>

VEXIL_TEST_SUITE(installed)

VEXIL_TEST_CASE(arithmetic, *vexil::unit_test::label("fast")) {
    int const a = 2;
    VEXIL_CHECK_EQUAL(a + a, 4);
    VEXIL_TEST(a * a == 4);
}

VEXIL_TEST_CASE(strings) { VEXIL_CHECK_EQUAL(std::string("ab") + "c", "abc"); }

// Names that hold the run_test grammar's separators: each must still be
// selectable on its own by the test that discovery registers for it.
VEXIL_TEST_CASE_TEMPLATE(sizes, T, std::tuple<std::string, std::pair<int, long>, std::map<int, int>>) {
    VEXIL_CHECK(sizeof(T) > 0);
}

VEXIL_TEST_CASE(online, *vexil::unit_test::label("needs network")) { VEXIL_CHECK(true); }

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("consumer module")
