// Fixture constructors and destructors run as part of the test case: their
// failures are the case's own. Fixture suites, setup()/teardown() hooks and a
// global fixture.
#include <vexil/test/unit_test.hpp>

#include <stdexcept>

#line 1 "tt_fixtures.cpp"
struct checking_ctor {
    // A failed check does not stop the constructor, so the fixture is completed and the body of
    // ctor_check still runs.
    checking_ctor() { VEXIL_CHECK_MESSAGE(false, "constructor check"); }
};
struct requiring_ctor {
    // A failed requirement leaves the constructor early, so no fixture exists and the body cannot
    // be entered.
    requiring_ctor() { VEXIL_REQUIRE_MESSAGE(false, "fixture not ready"); }
};
struct throwing_ctor {
    throwing_ctor() { throw std::runtime_error("no fixture"); }
};
struct checking_dtor {
    // This runs after the body has ended, yet its failure still counts against the case.
    ~checking_dtor() { VEXIL_CHECK_MESSAGE(false, "destructor check"); }
};
struct with_hooks {
    with_hooks() : value(1) { VEXIL_TEST_MESSAGE("constructed"); }
    ~with_hooks() { VEXIL_TEST_MESSAGE("destroyed"); }
    void setup() {
        // The constructor left 1 here, so a body that reads 2 shows that setup() ran after
        // construction and before it.
        value = 2;
        VEXIL_TEST_MESSAGE("setup");
    }
    void teardown() { VEXIL_TEST_MESSAGE("teardown"); }
    int value;
};
struct global_hooks {
    global_hooks() { VEXIL_TEST_MESSAGE("global set-up"); }
    ~global_hooks() { VEXIL_TEST_MESSAGE("global tear-down"); }
};
VEXIL_GLOBAL_FIXTURE(global_hooks);

VEXIL_FIXTURE_TEST_CASE(ctor_check, checking_ctor) {
    VEXIL_TEST_MESSAGE("body of ctor_check");
}
VEXIL_FIXTURE_TEST_CASE(ctor_require, requiring_ctor) {
    VEXIL_ERROR("body must not run");
}
VEXIL_FIXTURE_TEST_CASE(ctor_throws, throwing_ctor) {
    VEXIL_ERROR("body must not run");
}
VEXIL_FIXTURE_TEST_CASE(dtor_check, checking_dtor) {
    VEXIL_TEST_MESSAGE("body of dtor_check");
}

VEXIL_FIXTURE_TEST_SUITE(hooked, with_hooks)
VEXIL_TEST_CASE(first) {
    VEXIL_CHECK_EQUAL(value, 2);
    // The 5 must not reach the next case, which expects 2 again from its own setup().
    value = 5;
}
VEXIL_TEST_CASE(second) {
    VEXIL_CHECK_EQUAL(value, 2);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt fixtures")
