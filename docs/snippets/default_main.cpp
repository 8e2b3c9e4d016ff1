// Linked with Vexil::test_main, which provides main(); the master suite is
// named after the executable.
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_CASE(uses_the_library_main) {
    VEXIL_CHECK(true);
}
