// The main source of a module built with the precompiled umbrella header: the
// header is already in when VEXIL_TEST_MODULE is defined, and it still names
// the module and gives it its main.
#define VEXIL_TEST_MODULE pch module
#include <vexil/test/unit_test.hpp>

VEXIL_TEST_CASE(in_main_source) { VEXIL_CHECK_EQUAL(1 + 1, 2); }
