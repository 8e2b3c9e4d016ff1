// VEXIL_TEST_GLOBAL_FIXTURE, the spelling users bring, is VEXIL_GLOBAL_FIXTURE.
#define VEXIL_TEST_MODULE global fixture spelling
#include <vexil/test/unit_test.hpp>

// Logs a different message at each stage of its life, so the log shows where construction, set-up,
// teardown and destruction fall around the two cases.
struct services {
    services() { VEXIL_TEST_MESSAGE("services constructed"); }
    ~services() { VEXIL_TEST_MESSAGE("services destroyed"); }
    void setup() { VEXIL_TEST_MESSAGE("services set up"); }
    void teardown() { VEXIL_TEST_MESSAGE("services torn down"); }
};
VEXIL_TEST_GLOBAL_FIXTURE(services);

VEXIL_TEST_CASE(first) { VEXIL_TEST_MESSAGE("first case"); }
VEXIL_TEST_CASE(second) { VEXIL_TEST_MESSAGE("second case"); }
