// A module that gets its main from VEXIL_TEST_MODULE, defined before the header.
#define VEXIL_TEST_MODULE my module
#include <vexil/test/unit_test.hpp>

#line 1 "module_macro.cpp"
VEXIL_TEST_CASE(named) { VEXIL_CHECK(true); }
