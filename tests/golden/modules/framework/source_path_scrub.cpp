// No #line here: the runner drops the module's folder from what it compares.
#define VEXIL_TEST_MODULE source path
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_CASE(fails_once) {
    int const answer = 41;
    VEXIL_CHECK_EQUAL(answer, 42);
}
