// One case with a known issue (one expected failure) beside a real bug: the
// known issue's expectation counts only in runs where it runs.
#include <vexil/test/unit_test.hpp>

#line 1 "borrowed_expected.cpp"
VEXIL_TEST_SUITE(s)
VEXIL_TEST_CASE(known_issue, *vexil::unit_test::expected_failures(1)) { VEXIL_CHECK(1 == 2); }
VEXIL_TEST_CASE(real_bug) { VEXIL_CHECK(3 == 4); }
VEXIL_TEST_CASE(later, *vexil::unit_test::depends_on("s/real_bug")) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("borrowed_expected")
