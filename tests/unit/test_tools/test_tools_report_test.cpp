// White-box tests of report_assertion outside a running test tree: nothing is
// logged, the observers learn that the run is aborted, and the assertion
// counts as failed for its caller (also at the critical level, which must not
// throw here).
#include <vexil/test/framework.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace tt = vexil::test_tools::tt_detail;
namespace ut = vexil::unit_test;
using vexil::const_string;
using vexil::lazy_ostream;

namespace {

// Counts the two notifications separately, so a test can tell an aborted run from an assertion
// that was reported.
struct recorder : ut::test_observer {
    void test_aborted() override { ++aborted; }
    void assertion_result(ut::assertion_result) override { ++assertions; }
    int priority() override { return 5; }
    int aborted = 0;
    int assertions = 0;
};

class outside_a_run : public ::testing::Test {
protected:
    void SetUp() override {
        ut::unit_test_log_t::instance().set_stream(log);
        ut::framework::register_observer(observer);
    }
    void TearDown() override {
        // The framework must let go of the observer before the fixture that holds it is destroyed.
        ut::framework::deregister_observer(observer);
        // The log would otherwise keep writing to a stream that dies with the fixture.
        ut::unit_test_log_t::instance().set_stream(std::cout);
    }

    std::ostringstream log;
    recorder observer;
};

// The last row passes its condition and is still counted as failed, because outside a run no
// assertion can succeed. Each row adds exactly one abort, giving 1 to 4.
TEST_F(outside_a_run, assertions_are_not_logged_and_abort_the_run) {
    ASSERT_FALSE(ut::framework::test_in_progress());
    const_string const text("x");
    struct row {
        bool value;
        tt::tool_level tl;
    } const rows[] = {{false, tt::tl_check}, {false, tt::tl_warn}, {false, tt::tl_critical}, {true, tt::tl_check}};
    int expected_aborts = 0;
    for (auto const& r : rows) {
        // Starts as true, so the check below holds only if report_assertion really returned false.
        bool result = true;
        EXPECT_NO_THROW(result = tt::report_assertion(r.value, lazy_ostream::instance() << text, "f.cpp", 1, r.tl,
                                                      tt::ct_pred, 0));
        EXPECT_FALSE(result);
        EXPECT_EQ(observer.aborted, ++expected_aborts);
    }
    EXPECT_EQ(observer.assertions, 0);
    EXPECT_EQ(log.str(), "");
}

// Reaching a count of 3 also shows that VEXIL_REQUIRE did not throw: an exception would have
// skipped the VEXIL_TEST after it.
TEST_F(outside_a_run, the_macros_go_the_same_way) {
    VEXIL_CHECK_EQUAL(1, 2);
    VEXIL_REQUIRE(false);
    VEXIL_TEST(1 == 2);
    EXPECT_EQ(observer.aborted, 3);
    EXPECT_EQ(observer.assertions, 0);
    EXPECT_EQ(log.str(), "");
}

}  // namespace
