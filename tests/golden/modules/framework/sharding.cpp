// Seven cases in two suites for the test protocol's sharding; b3 depends on
// a2, so the two always run in the same shard.
#include <vexil/test/unit_test.hpp>

#line 1 "sharding.cpp"
VEXIL_TEST_SUITE(a)
VEXIL_TEST_CASE(a1) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a2) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a3) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a4) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(b)
VEXIL_TEST_CASE(b1) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(b2) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(b3, *vexil::unit_test::depends_on("a/a2")) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("sharding")
