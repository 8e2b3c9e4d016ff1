#include <vexil/test/unit_test.hpp>

#include <memory>

namespace ut = vexil::unit_test;

// A fixture given by the fixture decorator derives from test_unit_fixture and
// overrides its two pure virtual members. On a suite, setup() runs once before
// the suite's first test case and teardown() once after its last.
struct server : ut::test_unit_fixture {
    void setup() override {
        ++starts;
        VEXIL_TEST_MESSAGE("server up");
    }
    void teardown() override { VEXIL_TEST_MESSAGE("server down"); }
    static int starts;
};
int server::starts = 0;

VEXIL_TEST_SUITE(requests, *ut::decorator::fixture_t(std::make_shared<server>()))

VEXIL_TEST_CASE(first) {
    VEXIL_CHECK_EQUAL(server::starts, 1);
}

VEXIL_TEST_CASE(second) {
    VEXIL_CHECK_EQUAL(server::starts, 1);  // the same server: it was set up once
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("suite fixture")
