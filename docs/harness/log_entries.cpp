// One entry of each kind, as "Output formats" shows them.
#include <vexil/test/unit_test.hpp>

#include <stdexcept>

VEXIL_TEST_SUITE(suite)

VEXIL_TEST_CASE(checks) {
    int a = 1, b = 2, x = 0;
    VEXIL_CHECK_EQUAL(a, b);
    VEXIL_WARN(x > 0);
}

VEXIL_TEST_CASE(critical) {
    bool p = false;
    VEXIL_REQUIRE(p);
}

VEXIL_TEST_CASE(throws) {
    VEXIL_TEST_CHECKPOINT("before throw");
    throw std::runtime_error("late");
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("log entries")
