// A case that ends the process with _Exit(0): nothing can complete the run,
// so its JUnit document must be absent rather than empty or stale.
#include <vexil/test/unit_test.hpp>

#include <cstdlib>

#line 1 "quick_end.cpp"
VEXIL_TEST_CASE(first) { VEXIL_CHECK(true); }
VEXIL_TEST_CASE(ends_the_process) { std::_Exit(0); }

VEXIL_TEST_MAIN("quick end")
