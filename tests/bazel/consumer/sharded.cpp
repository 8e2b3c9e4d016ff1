// Seven cases in two suites, spread over three shards.
#include <vexil/test/unit_test.hpp>

// Four cases here and three in beta: seven do not divide evenly by three, so at least one shard
// runs three or more.
VEXIL_TEST_SUITE(alpha)
VEXIL_TEST_CASE(a1) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a2) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a3) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(a4) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(beta)
VEXIL_TEST_CASE(b1) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(b2) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(b3) { VEXIL_CHECK(true); }
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("sharded")
