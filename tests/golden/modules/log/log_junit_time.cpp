// junit_time belongs to the shared library's interface: a test module linked
// against the library calls it directly (the module fails to link otherwise).
#include <vexil/test/output/junit_log_formatter.hpp>
#include <vexil/test/unit_test.hpp>

#include <string>

#line 1 "log_junit_time.cpp"
VEXIL_TEST_CASE(seconds_in_plain_decimal) {
    using vexil::unit_test::output::junit_time;
    VEXIL_CHECK_EQUAL(junit_time(1500), "0.0015");
    VEXIL_CHECK_EQUAL(junit_time(1500000), "1.5");
    VEXIL_CHECK_EQUAL(junit_time(0), "0");
    VEXIL_CHECK_EQUAL(junit_time(1234567890123u), "1234570");
}

VEXIL_TEST_MAIN("junit time")
