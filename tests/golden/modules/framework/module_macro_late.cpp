// VEXIL_TEST_MODULE defined after the header already came in, as it does when
// the header is precompiled: including it again gives the main, and a third
// include gives no second one.
#include <vexil/test/unit_test.hpp>
#define VEXIL_TEST_MODULE late module
#include <vexil/test/unit_test.hpp>
#include <vexil/test/unit_test.hpp>

#line 1 "module_macro_late.cpp"
VEXIL_TEST_CASE(named) { VEXIL_CHECK(true); }
