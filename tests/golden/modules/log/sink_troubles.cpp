// A case that removes or replaces the file named after "--" (a log or report
// file of its own run), or keeps it ("keep"), for the checks of sinks.
#include <vexil/test/unit_test.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace ut = vexil::unit_test;

#line 1 "sink_troubles.cpp"
VEXIL_TEST_CASE(meddles) {
    ut::master_test_suite_t const& m = ut::framework::master_test_suite();
    VEXIL_REQUIRE(m.argc > 2);
    if (std::strcmp(m.argv[1], "keep") == 0) return;
    VEXIL_CHECK(std::remove(m.argv[2]) == 0);
    if (std::strcmp(m.argv[1], "replace") == 0) std::ofstream(m.argv[2]) << "replaced\n";
}

VEXIL_TEST_MAIN("sink troubles")
