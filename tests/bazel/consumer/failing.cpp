// One failing case: bazel test must fail and the failure be in test.xml.
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_CASE(passes) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(fails) { VEXIL_CHECK_EQUAL(1 + 1, 3); }
