// Cases of the modules built with the precompiled umbrella header.
#include <vexil/test/unit_test.hpp>

#include <string>

VEXIL_TEST_SUITE(precompiled)
VEXIL_TEST_CASE(checks) {
    VEXIL_CHECK_EQUAL(std::string("pre") + "compiled", "precompiled");
    VEXIL_TEST(2 * 21 == 42);
}
VEXIL_TEST_SUITE_END()
