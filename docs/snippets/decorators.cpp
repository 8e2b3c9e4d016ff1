#include <vexil/test/unit_test.hpp>

namespace ut = vexil::unit_test;

VEXIL_TEST_SUITE(network, *ut::label("net") * ut::description("talks to the loopback device"))

VEXIL_TEST_CASE(connect, *ut::label("fast") * ut::timeout(2)) {
    VEXIL_CHECK(true);
}

// Runs after network/connect, and only if it passed.
VEXIL_TEST_CASE(send, *ut::depends_on("network/connect")) {
    VEXIL_CHECK(true);
}

VEXIL_TEST_SUITE_END()

// Two failing assertions are expected: the case still passes.
VEXIL_TEST_CASE(known_issue, *ut::expected_failures(2)) {
    VEXIL_CHECK(1 + 1 == 3);
    VEXIL_CHECK(2 + 2 == 5);
}

// Not run unless selected with --run_test=slow_case (or --run_test=@slow).
VEXIL_TEST_CASE(slow_case, *ut::disabled() * ut::label("slow")) {
    VEXIL_CHECK(true);
}

// Enabled only when the condition is true at compile time.
VEXIL_TEST_CASE(only_on_64_bit, *ut::enable_if<sizeof(void*) == 8>()) {
    VEXIL_CHECK_EQUAL(sizeof(void*), 8u);
}

// Runs only when the precondition holds; otherwise it is skipped.
VEXIL_TEST_CASE(needs_environment, *ut::precondition([](ut::test_unit_id) {
    return vexil::test_tools::assertion_result(true);
})) {
    VEXIL_CHECK(true);
}

VEXIL_TEST_MAIN("decorators")
