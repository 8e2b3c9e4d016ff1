// A module that keeps the default master suite name and main.
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_CASE(default_main_runs) { VEXIL_CHECK(true); }
