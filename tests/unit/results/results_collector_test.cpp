// Results records and their aggregation by the results collector, driven with
// observer events on a small hand-built tree.
#include "framework/framework_state.hpp"
#include "results/results_access.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/test_framework_init_observer.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::unit_test;

namespace {

// Drives the results collector by hand, sending the observer events of a run and then comparing
// the records that come out. A unit's start opens its record, assertions and exceptions go to
// whichever unit is current, and a suite's finish folds its children's records into its own, so
// children have to be finished before the suite that holds them. The collector is one shared
// instance whose records outlive a test; the CollectorTest fixture therefore begins with
// test_start, which drops them. Plain record arithmetic and the init observer are tested without
// that fixture.
results_collector_t& rc = results_collector_t::instance();

void nothing() {}

// ---------------------------------------------------------------------------
// test_results on its own

struct code_row {
    char const* what;
    void (*setup)(test_results&);
    bool passed;
    int code;
};

// Failed assertions count only above expected_failures: 3 against 3 passes with code 0, 4 against
// 3 fails with 201. A skip or a time-out gives 201 as well, while 200 is left for an abort or a
// failed test case without surplus failures. So an abort with 1 failed assertion gives 201, but
// once that 1 is expected only the abort remains and the code drops to 200.
TEST(TestResults, PassedAndResultCodeForEveryCombination) {
    code_row const rows[] = {
        {"all zero", [](test_results&) {}, true, 0},
        {"failed warnings only", [](test_results& r) { r.warnings_failed = 5; }, true, 0},
        {"fewer failures than expected", [](test_results& r) { r.assertions_failed = 2; r.expected_failures = 3; }, true, 0},
        {"as many failures as expected", [](test_results& r) { r.assertions_failed = 3; r.expected_failures = 3; }, true, 0},
        {"more failures than expected", [](test_results& r) { r.assertions_failed = 4; r.expected_failures = 3; }, false, 201},
        {"one failed assertion", [](test_results& r) { r.assertions_failed = 1; }, false, 201},
        {"skipped", [](test_results& r) { r.skipped_flag = true; }, false, 201},
        {"timed out", [](test_results& r) { r.timed_out_flag = true; }, false, 201},
        {"a test case timed out", [](test_results& r) { r.test_cases_timed_out = 1; }, false, 201},
        {"a nested suite timed out", [](test_results& r) { r.test_suites_timed_out = 1; }, false, 201},
        {"aborted only", [](test_results& r) { r.aborted_flag = true; }, false, 200},
        {"aborted with a failed assertion", [](test_results& r) { r.aborted_flag = true; r.assertions_failed = 1; }, false, 201},
        {"aborted within expected failures", [](test_results& r) { r.aborted_flag = true; r.assertions_failed = 1; r.expected_failures = 1; }, false, 200},
        {"failed test case only", [](test_results& r) { r.test_cases_failed = 1; }, false, 200},
        {"failed test case and assertion", [](test_results& r) { r.test_cases_failed = 1; r.assertions_failed = 1; }, false, 201},
        {"skipped test cases only", [](test_results& r) { r.test_cases_skipped = 4; }, true, 0},
    };
    for (code_row const& row : rows) {
        test_results r;
        row.setup(r);
        EXPECT_EQ(r.passed(), row.passed) << row.what;
        EXPECT_EQ(r.result_code(), row.code) << row.what;
    }
}

// Every counter in other has its own value, so a sum taken from the wrong field shows up as a
// wrong number. Adding twice tells accumulation from assignment: test_suites goes 1000, 1001,
// 1002, and expected_failures stays 7 where folding would have made it 17.
TEST(TestResults, AddingFoldsCountersButNeitherExpectedFailuresNorFlags) {
    test_results sum;
    sum.expected_failures = 7;
    sum.test_suites = 1000;

    test_results other;
    other.test_suites = 1;
    other.assertions_passed = 2;
    other.assertions_failed = 3;
    other.warnings_failed = 4;
    other.expected_failures = 5;
    other.test_cases_passed = 6;
    other.test_cases_passed_with_warnings = 7;
    other.test_cases_failed = 8;
    other.test_cases_skipped = 9;
    other.test_cases_aborted = 10;
    other.test_cases_timed_out = 11;
    other.test_suites_timed_out = 12;
    other.duration_microseconds = 13;
    // The flags describe the record's own unit, so a sum must not inherit them; they are set here
    // to prove that they stay behind.
    other.aborted_flag = other.skipped_flag = other.timed_out_flag = true;

    sum += other;
    sum += other;

    EXPECT_EQ(sum.test_suites, 1002u);
    EXPECT_EQ(sum.assertions_passed, 4u);
    EXPECT_EQ(sum.assertions_failed, 6u);
    EXPECT_EQ(sum.warnings_failed, 8u);
    EXPECT_EQ(sum.expected_failures, 7u);
    EXPECT_EQ(sum.test_cases_passed, 12u);
    EXPECT_EQ(sum.test_cases_passed_with_warnings, 14u);
    EXPECT_EQ(sum.test_cases_failed, 16u);
    EXPECT_EQ(sum.test_cases_skipped, 18u);
    EXPECT_EQ(sum.test_cases_aborted, 20u);
    EXPECT_EQ(sum.test_cases_timed_out, 22u);
    EXPECT_EQ(sum.test_suites_timed_out, 24u);
    EXPECT_EQ(sum.duration_microseconds, 26u);
    EXPECT_FALSE(sum.aborted_flag);
    EXPECT_FALSE(sum.skipped_flag);
    EXPECT_FALSE(sum.timed_out_flag);

    other.clear();
    EXPECT_EQ(other.test_suites_timed_out, 0u);
    EXPECT_EQ(other.expected_failures, 0u);
    EXPECT_FALSE(other.aborted_flag || other.skipped_flag || other.timed_out_flag);
}

// ---------------------------------------------------------------------------
// Driving the collector

// Records every log entry that reaches it: location, kind and text.
struct captured_entry {
    std::string file;
    std::size_t line;
    unit_test_log_formatter::log_entry_types kind;
    std::string text;
};

// Turns log callbacks into captured_entry items. A start appends a new item and the value calls
// extend the last one, so a value without an earlier start would call back() on an empty vector.
// The vector belongs to the caller and is held by reference, which means it must outlive the
// formatter. The output streams are ignored.
class capture_formatter : public unit_test_log_formatter {
public:
    explicit capture_formatter(std::vector<captured_entry>& out) : m_out(out) {}

    void log_start(std::ostream&, counter_t) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&, bool) override {}
    void test_unit_start(std::ostream&, test_unit const&) override {}
    void test_unit_finish(std::ostream&, test_unit const&, unsigned long) override {}
    void log_exception_start(std::ostream&, log_checkpoint_data const&, execution_exception const&) override {}
    void log_exception_finish(std::ostream&) override {}
    void log_entry_start(std::ostream&, log_entry_data const& d, log_entry_types let) override {
        m_out.push_back({d.file_name, d.line_num, let, std::string()});
    }
    // One entry can arrive in several pieces, so the text is appended rather than assigned.
    void log_entry_value(std::ostream&, const_string value) override { m_out.back().text += value.str(); }
    void log_entry_value(std::ostream&, lazy_ostream const& value) override {
        std::ostringstream os;
        value(os);
        m_out.back().text += os.str();
    }
    void log_entry_finish(std::ostream&) override {}
    void entry_context_start(std::ostream&, log_level) override {}
    void log_entry_context(std::ostream&, log_level, const_string) override {}
    void entry_context_finish(std::ostream&, log_level) override {}

private:
    std::vector<captured_entry>& m_out;
};

// A tree of its own (not under the master suite), every unit enabled:
//   root: a, b, inner: c, d
class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = new test_suite("root", "", 0);
        a = new test_case("a", &nothing);
        b = new test_case("b", &nothing);
        inner = new test_suite("inner", "", 0);
        c = new test_case("c", &nothing);
        d = new test_case("d", &nothing);
        root->add(a);
        root->add(b);
        root->add(inner);
        inner->add(c);
        inner->add(d);
        // No executor runs here to enable the units, and a suite's finish folds only enabled
        // children, so the statuses are set by hand before any event is sent.
        for (test_unit* tu : std::vector<test_unit*>{root, a, b, inner, c, d})
            tu->effective_status = test_unit::status_enabled;
        rc.test_start(4);
    }

    // One test case run: start, assertions made while it is current, finish.
    static void run_case(test_case& tc, int passed, int failed, int warned = 0, std::uint64_t elapsed = 0) {
        rc.test_unit_start(tc);
        {
            // assertion_result names no unit: the collector books it on the framework's current
            // one. The scope makes tc current and ends before the finish event, so that nothing
            // sent later is booked on it.
            framework::impl::current_unit_scope scope(tc.id);
            for (int i = 0; i < passed; ++i) rc.assertion_result(assertion_passed);
            for (int i = 0; i < failed; ++i) rc.assertion_result(assertion_failed);
            for (int i = 0; i < warned; ++i) rc.assertion_result(assertion_warned);
        }
        rc.test_unit_finish(tc, elapsed);
    }

    static test_results const& r(test_unit const* tu) { return rc.results(tu->id); }

    test_suite* root;
    test_case* a;
    test_case* b;
    test_suite* inner;
    test_case* c;
    test_case* d;
};

// Looking up an id that has no record yields an empty one instead of an error. Since that empty
// record passes, a passing result on its own does not prove that a unit ran.
TEST_F(CollectorTest, UnknownUnitHasAnAllZeroPassingRecord) {
    test_results const& none = rc.results(0x12345678);
    EXPECT_EQ(none.assertions_failed + none.assertions_passed + none.test_suites, 0u);
    EXPECT_TRUE(none.passed());
    EXPECT_EQ(none.result_code(), 0);
}

TEST_F(CollectorTest, UnitStartResetsTheRecordAndCopiesTheUnitsExpectedFailures) {
    run_case(*a, 2, 1);
    rc.test_unit_aborted(*a);
    ASSERT_EQ(r(a).assertions_failed, 1u);

    // The number is set on the unit before the start event, because that is when the record takes
    // it over; the same event wipes the first run's counts of 2 and 1 and its aborted flag.
    a->expected_failures = 3;
    rc.test_unit_start(*a);
    EXPECT_EQ(r(a).assertions_passed, 0u);
    EXPECT_EQ(r(a).assertions_failed, 0u);
    EXPECT_FALSE(r(a).aborted());
    EXPECT_EQ(r(a).expected_failures, 3u);
}

// The two failures of a are one failed assertion and one caught exception. root shows only its own
// single failure, although a has results by then, because a child's counts reach the suite at the
// suite's finish, which this test does not send.
TEST_F(CollectorTest, AssertionsAndExceptionsCountForTheCurrentUnit) {
    rc.test_unit_start(*root);
    rc.test_unit_start(*a);
    {
        framework::impl::current_unit_scope scope(a->id);
        rc.assertion_result(assertion_passed);
        rc.assertion_result(assertion_passed);
        rc.assertion_result(assertion_failed);
        rc.assertion_result(assertion_warned);
        // A value that is none of the three known kinds is dropped: the totals below stay at 2
        // passed, 2 failed and 1 warning.
        rc.assertion_result(static_cast<unit_test::assertion_result>(7));
        rc.exception_caught(execution_exception(execution_exception::cpp_exception_error, "boom",
                                                execution_exception::location()));
    }
    {
        // A suite fixture's assertions count for the suite.
        framework::impl::current_unit_scope scope(root->id);
        rc.assertion_result(assertion_failed);
    }
    EXPECT_EQ(r(a).assertions_passed, 2u);
    EXPECT_EQ(r(a).assertions_failed, 2u);
    EXPECT_EQ(r(a).warnings_failed, 1u);
    EXPECT_FALSE(r(a).timed_out());
    EXPECT_EQ(r(root).assertions_failed, 1u);
    EXPECT_EQ(r(root).assertions_passed, 0u);
}

// A time-out exception does two things to the record: it adds 1 to the failed assertions, as the
// other exceptions in these tests do, and it sets the timed-out flag. The finish event must leave
// that flag in place.
TEST_F(CollectorTest, TimeoutExceptionMarksTheUnitTimedOut) {
    rc.test_unit_start(*a);
    {
        framework::impl::current_unit_scope scope(a->id);
        rc.exception_caught(execution_exception(execution_exception::timeout_error, "too slow",
                                                execution_exception::location()));
    }
    rc.test_unit_finish(*a, 5);
    EXPECT_TRUE(r(a).timed_out());
    EXPECT_EQ(r(a).assertions_failed, 1u);
    EXPECT_EQ(r(a).result_code(), 201);
}

// Gives root a child for each outcome and checks that its finish puts each test case under one
// heading, with aborted as an extra count on top of failed. inner is finished before root, so its
// two passed cases are already in its record when root folds it.
TEST_F(CollectorTest, SuiteFinishClassifiesEveryKindOfChild) {
    test_case* warned = new test_case("warned", &nothing);
    test_case* aborted = new test_case("aborted", &nothing);
    test_case* skipped = new test_case("skipped", &nothing);
    test_case* timed = new test_case("timed", &nothing);
    test_case* skipped_and_timed = new test_case("skipped_and_timed", &nothing);
    test_case* expected = new test_case("expected", &nothing);
    for (test_case* tc : {warned, aborted, skipped, timed, skipped_and_timed, expected}) {
        tc->effective_status = test_unit::status_enabled;
        root->add(tc);
    }
    expected->expected_failures = 2;

    rc.test_unit_start(*root);
    run_case(*a, 3, 0, 0, 100);         // passed
    run_case(*b, 1, 1, 0, 200);         // failed
    run_case(*warned, 1, 0, 2, 300);    // passed with warnings
    rc.test_unit_start(*aborted);       // failed and aborted
    rc.test_unit_aborted(*aborted);
    rc.test_unit_finish(*aborted, 400);
    rc.test_unit_skipped(*skipped, "because");
    rc.test_unit_start(*timed);         // timed out
    rc.test_unit_timed_out(*timed);
    rc.test_unit_finish(*timed, 500);
    rc.test_unit_skipped(*skipped_and_timed, "late");
    rc.test_unit_timed_out(*skipped_and_timed);
    run_case(*expected, 0, 2, 0, 600);  // failures as expected: passed

    rc.test_unit_start(*inner);
    run_case(*c, 1, 0, 0, 700);
    run_case(*d, 1, 0, 0, 800);
    rc.test_unit_finish(*inner, 2000);
    // The children's times add up to 4100, that is 2100 for the direct cases and 2000 for inner,
    // so a duration of 9000 can only come from this event.
    rc.test_unit_finish(*root, 9000);

    test_results const& tr = r(root);
    EXPECT_EQ(tr.test_cases_passed, 2u + 2u);  // a, expected, and c, d through inner
    EXPECT_EQ(tr.test_cases_passed_with_warnings, 1u);
    EXPECT_EQ(tr.test_cases_failed, 2u);  // b and aborted
    EXPECT_EQ(tr.test_cases_aborted, 1u);
    EXPECT_EQ(tr.test_cases_skipped, 1u);
    EXPECT_EQ(tr.test_cases_timed_out, 2u);  // timed out wins over skipped
    EXPECT_EQ(tr.test_suites, 1u);
    EXPECT_EQ(tr.test_suites_timed_out, 0u);
    // The ones after the 3 of a are b, warned, c and d. The failures below are 1 from b and 2 from
    // expected, which enter the sum even though that case passed.
    EXPECT_EQ(tr.assertions_passed, 3u + 1u + 1u + 1u + 1u);
    EXPECT_EQ(tr.assertions_failed, 1u + 2u);
    EXPECT_EQ(tr.warnings_failed, 2u);
    EXPECT_EQ(tr.expected_failures, 2u);  // what the case that ran expects
    // A suite's duration is its own elapsed time, not its children's sum.
    EXPECT_EQ(tr.duration_microseconds, 9000u);
    EXPECT_EQ(r(inner).duration_microseconds, 2000u);
    EXPECT_EQ(r(inner).test_cases_passed, 2u);
    EXPECT_EQ(r(a).duration_microseconds, 100u);
    EXPECT_EQ(r(aborted).duration_microseconds, 400u);
    EXPECT_FALSE(tr.passed());
    // 3 failed assertions against 2 expected ones leave a surplus, hence 201 rather than 200.
    EXPECT_EQ(tr.result_code(), 201);
    EXPECT_TRUE(r(inner).passed());
}

// b is aborted with no failed assertion, which gives 200. Its parent counts it as 1 failed and 1
// aborted case with 0 failed assertions, so the suite ends on 200 as well; one unexpected failed
// assertion would have made it 201.
TEST_F(CollectorTest, AbortedCaseWithoutFailedAssertionsGivesCode200Above) {
    rc.test_unit_start(*root);
    run_case(*a, 1, 0);
    rc.test_unit_start(*b);
    rc.test_unit_aborted(*b);
    rc.test_unit_finish(*b, 0);
    rc.test_unit_start(*inner);
    run_case(*c, 1, 0);
    run_case(*d, 1, 0);
    rc.test_unit_finish(*inner, 0);
    rc.test_unit_finish(*root, 0);

    EXPECT_EQ(r(b).result_code(), 200);
    EXPECT_EQ(r(root).test_cases_failed, 1u);
    EXPECT_EQ(r(root).test_cases_aborted, 1u);
    EXPECT_EQ(r(root).assertions_failed, 0u);
    EXPECT_EQ(r(root).result_code(), 200);
}

// b is disabled itself, while c is enabled but sits under the disabled inner. Both get 5 failures
// on record, and root's finish must pass over them: it takes neither b's record nor anything below
// inner, and does not count inner as a suite.
TEST_F(CollectorTest, DisabledChildrenAreNotFolded) {
    b->effective_status = test_unit::status_disabled;
    inner->effective_status = test_unit::status_disabled;
    rc.test_unit_start(*root);
    run_case(*a, 1, 0);
    // Records of disabled units, however they came about, stay out of the sum.
    run_case(*b, 0, 5);
    run_case(*c, 0, 5);
    rc.test_unit_finish(*root, 0);

    EXPECT_EQ(r(root).test_cases_passed, 1u);
    EXPECT_EQ(r(root).test_cases_failed, 0u);
    EXPECT_EQ(r(root).assertions_failed, 0u);
    EXPECT_EQ(r(root).test_suites, 0u);
    EXPECT_TRUE(r(root).passed());
}

// Skipping a suite marks its own record and counts the enabled cases beneath it. under_off is
// enabled, but the walk does not go into the disabled off_suite, so c, d and e give 3. For root
// the skipped cases are no failure: 2 passed and 3 skipped still pass, though inner's own code is
// 201.
TEST_F(CollectorTest, SkippedSuiteCountsItsEnabledTestCases) {
    test_case* e = new test_case("e", &nothing);
    test_case* off = new test_case("off", &nothing);
    test_suite* off_suite = new test_suite("off_suite", "", 0);
    test_case* under_off = new test_case("under_off", &nothing);
    inner->add(e);
    inner->add(off);
    inner->add(off_suite);
    off_suite->add(under_off);
    e->effective_status = test_unit::status_enabled;
    under_off->effective_status = test_unit::status_enabled;
    off->effective_status = test_unit::status_disabled;
    off_suite->effective_status = test_unit::status_disabled;

    rc.test_unit_start(*root);
    run_case(*a, 1, 0);
    run_case(*b, 1, 0);
    rc.test_unit_start(*inner);  // a skip wipes whatever the suite had
    {
        framework::impl::current_unit_scope scope(inner->id);
        rc.assertion_result(assertion_failed);
    }
    rc.test_unit_skipped(*inner, "a reason");
    rc.test_unit_finish(*root, 0);

    EXPECT_TRUE(r(inner).skipped());
    EXPECT_EQ(r(inner).test_cases_skipped, 3u);  // c, d, e
    EXPECT_EQ(r(inner).assertions_failed, 0u);
    EXPECT_EQ(r(inner).result_code(), 201);
    EXPECT_EQ(r(root).test_cases_skipped, 3u);
    EXPECT_EQ(r(root).test_cases_passed, 2u);
    EXPECT_EQ(r(root).test_suites, 1u);
    EXPECT_TRUE(r(root).passed());

    // A suite that is not enabled has no enabled test cases to skip.
    rc.test_unit_skipped(*off_suite, "off");
    EXPECT_TRUE(r(off_suite).skipped());
    EXPECT_EQ(r(off_suite).test_cases_skipped, 0u);
}

// Follows a time-out through two levels. inner carries the flag, root counts it in
// test_suites_timed_out, and outer receives that 1 by adding root's counters; root has no time-out
// flag of its own, so the number does not grow to 2. That counter alone fails both suites, as no
// test case under them failed.
TEST_F(CollectorTest, TimedOutNestedSuiteFailsEveryEnclosingSuite) {
    test_suite* outer = new test_suite("outer", "", 0);
    outer->effective_status = test_unit::status_enabled;
    outer->add(root);

    rc.test_unit_start(*outer);
    rc.test_unit_start(*root);
    run_case(*a, 1, 0);
    run_case(*b, 1, 0);
    rc.test_unit_start(*inner);
    run_case(*c, 1, 0);
    rc.test_unit_timed_out(*inner);
    rc.test_unit_skipped(*d, "timeout for the test unit is exceeded");
    rc.test_unit_finish(*inner, 0);
    rc.test_unit_finish(*root, 0);
    rc.test_unit_finish(*outer, 0);

    EXPECT_EQ(r(inner).result_code(), 201);
    EXPECT_EQ(r(inner).test_cases_skipped, 1u);
    EXPECT_EQ(r(root).test_suites_timed_out, 1u);
    EXPECT_EQ(r(root).test_cases_failed + r(root).test_cases_timed_out, 0u);
    EXPECT_FALSE(r(root).passed());
    EXPECT_EQ(r(root).result_code(), 201);
    EXPECT_EQ(r(outer).test_suites, 2u);
    EXPECT_EQ(r(outer).test_suites_timed_out, 1u);
    EXPECT_FALSE(r(outer).passed());
    EXPECT_EQ(r(outer).result_code(), 201);
}

// The exception is booked on the suite itself, before its children run. The finish must add the
// children's 2 passed assertions to that record rather than overwrite it, or the fixture's failure
// would be lost and the suite would pass.
TEST_F(CollectorTest, SuiteWithPassingChildrenFailsOnItsOwnException) {
    rc.test_unit_start(*inner);
    {
        framework::impl::current_unit_scope scope(inner->id);
        rc.exception_caught(execution_exception(execution_exception::cpp_exception_error, "fixture",
                                                execution_exception::location()));
    }
    run_case(*c, 1, 0);
    run_case(*d, 1, 0);
    rc.test_unit_finish(*inner, 0);
    EXPECT_EQ(r(inner).test_cases_passed, 2u);
    EXPECT_EQ(r(inner).assertions_failed, 1u);
    EXPECT_EQ(r(inner).assertions_passed, 2u);
    EXPECT_FALSE(r(inner).passed());
}

TEST_F(CollectorTest, TestStartDiscardsEveryRecord) {
    run_case(*a, 0, 3);
    ASSERT_EQ(r(a).assertions_failed, 3u);
    rc.test_start(4);
    EXPECT_EQ(r(a).assertions_failed, 0u);
    EXPECT_TRUE(r(a).passed());
}

// Children the executor never reached count as skipped, never as passed.
TEST_F(CollectorTest, FatalOutcomeLeavesTheRemainingChildrenSkipped) {
    test_case* e = new test_case("e", &nothing);
    e->effective_status = test_unit::status_enabled;
    inner->add(e);

    rc.test_unit_start(*root);
    // The start has to come before the counter is fetched and written, because it resets the
    // record's counts.
    rc.test_unit_start(*a);
    // Passed assertions the shortcut writes straight into the record still count.
    *ut_detail::passed_assertions_counter(a->id) += 2;
    rc.test_unit_finish(*a, 0);
    run_case(*b, 1, 0);
    rc.test_unit_start(*inner);
    rc.test_unit_start(*c);
    {
        framework::impl::current_unit_scope scope(c->id);
        rc.exception_caught(execution_exception(execution_exception::system_fatal_error, "null read",
                                                execution_exception::location()));
    }
    rc.test_unit_aborted(*c);
    rc.test_unit_finish(*c, 0);
    // d and e never ran: the run was aborted.
    rc.test_unit_finish(*inner, 0);
    rc.test_unit_finish(*root, 0);

    // No event was sent for d or e. inner's finish found them enabled but not reached and marked
    // their records skipped, which gives inner, and then root, a skipped count of 2.
    EXPECT_TRUE(r(d).skipped());
    EXPECT_TRUE(r(e).skipped());
    EXPECT_FALSE(r(c).skipped());
    EXPECT_EQ(r(inner).test_cases_passed, 0u);
    EXPECT_EQ(r(inner).test_cases_failed, 1u);
    EXPECT_EQ(r(inner).test_cases_aborted, 1u);
    EXPECT_EQ(r(inner).test_cases_skipped, 2u);
    EXPECT_EQ(r(root).test_cases_passed, 2u);
    EXPECT_EQ(r(root).test_cases_failed, 1u);
    EXPECT_EQ(r(root).test_cases_skipped, 2u);
    EXPECT_EQ(r(root).assertions_passed, 3u);
    EXPECT_EQ(r(root).assertions_failed, 1u);
    EXPECT_EQ(r(root).test_suites, 1u);
    EXPECT_EQ(r(root).result_code(), 201);
}

// inner is started and fails in its own record, but none of its children gets an event. Its finish
// must then skip them all the way down: deeper receives a skipped record with 2 for f and g, and
// together with c and d inner reaches 4. inner is not skipped itself, because it was started.
TEST_F(CollectorTest, SuiteWhoseSetUpFailedSkipsItsChildren) {
    test_suite* deeper = new test_suite("deeper", "", 0);
    test_case* f = new test_case("f", &nothing);
    test_case* g = new test_case("g", &nothing);
    test_case* off = new test_case("off", &nothing);
    inner->add(deeper);
    deeper->add(f);
    deeper->add(g);
    deeper->add(off);
    for (test_unit* tu : std::vector<test_unit*>{deeper, f, g}) tu->effective_status = test_unit::status_enabled;
    off->effective_status = test_unit::status_disabled;

    rc.test_unit_start(*root);
    run_case(*a, 1, 0);
    run_case(*b, 1, 0);
    rc.test_unit_start(*inner);
    {
        // The fixture's set-up throws: none of inner's children run.
        framework::impl::current_unit_scope scope(inner->id);
        rc.exception_caught(execution_exception(execution_exception::cpp_exception_error, "set-up",
                                                execution_exception::location()));
    }
    rc.test_unit_finish(*inner, 0);
    rc.test_unit_finish(*root, 0);

    EXPECT_TRUE(r(c).skipped());
    EXPECT_TRUE(r(d).skipped());
    EXPECT_TRUE(r(deeper).skipped());
    EXPECT_EQ(r(deeper).test_cases_skipped, 2u);  // f and g; off is disabled
    EXPECT_FALSE(r(inner).skipped());
    EXPECT_EQ(r(inner).test_cases_skipped, 4u);
    EXPECT_EQ(r(inner).test_cases_passed, 0u);
    EXPECT_EQ(r(inner).test_suites, 1u);
    EXPECT_EQ(r(inner).assertions_failed, 1u);
    EXPECT_EQ(r(inner).result_code(), 201);
    EXPECT_EQ(r(root).test_cases_passed, 2u);
    EXPECT_EQ(r(root).test_cases_skipped, 4u);
    EXPECT_EQ(r(root).test_suites, 2u);
    EXPECT_FALSE(r(root).passed());
}

// Only a start or skip of the current run makes a child count as reached.
TEST_F(CollectorTest, ChildrenReachedInAnEarlierRunAreSkippedInALaterOne) {
    rc.test_unit_start(*inner);
    run_case(*c, 1, 0);
    run_case(*d, 1, 0);
    rc.test_unit_finish(*inner, 0);
    ASSERT_EQ(r(inner).test_cases_passed, 2u);

    // Begins a second run on the same units. The first run's records are gone, and so is the mark
    // that d was reached, so its missing events now count as a skip instead of repeating the old
    // pass.
    rc.test_start(4);
    rc.test_unit_start(*inner);
    run_case(*c, 1, 0);
    rc.test_unit_finish(*inner, 0);
    EXPECT_EQ(r(inner).test_cases_passed, 1u);
    EXPECT_EQ(r(inner).test_cases_skipped, 1u);
    EXPECT_TRUE(r(d).skipped());
}

// The two notes the collector writes when a test case finishes.
TEST_F(CollectorTest, FinishNotesAboutAssertionCountsAndExpectedFailures) {
    std::vector<captured_entry> entries;
    std::ostringstream sink;
    unit_test_log_t& log = unit_test_log_t::instance();
    log.add_formatter(new capture_formatter(entries));
    log.set_format(format_custom);
    // The notes are logged as messages, so the threshold must let that level through.
    log.set_threshold_level(format_custom, log_message);
    log.set_stream(format_custom, sink);

    struct row {
        char const* what;
        counter_t expected;
        int failed;
        bool aborted;
        std::vector<std::pair<std::size_t, std::string>> notes;
    } const rows[] = {
        {"no assertions", 0, 0, false, {{244, "Test case root/inner/c did not check any assertions"}}},
        {"fewer failures", 3, 2, false, {{240, "Test case root/inner/c has fewer failures than expected"}}},
        {"failures as expected", 3, 3, false, {}},
        {"more failures", 3, 4, false, {}},
        {"expected but nothing checked", 1, 0, false,
         {{240, "Test case root/inner/c has fewer failures than expected"},
          {244, "Test case root/inner/c did not check any assertions"}}},
        {"aborted", 1, 0, true, {}},
    };
    // The rows walk through the conditions for the two notes. With 3 expected and 2 failed there
    // are fewer failures than announced; with 1 expected and 0 failed nothing was checked either,
    // so both notes appear, the one about expected failures first. An aborted case gets neither,
    // although its counts alone would call for both.
    for (row const& rw : rows) {
        entries.clear();
        c->expected_failures = rw.expected;
        rc.test_unit_start(*c);
        {
            framework::impl::current_unit_scope scope(c->id);
            for (int i = 0; i < rw.failed; ++i) rc.assertion_result(assertion_failed);
        }
        if (rw.aborted) rc.test_unit_aborted(*c);
        rc.test_unit_finish(*c, 0);
        log << log::end();

        // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(entries.size(), rw.notes.size()) << rw.what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].file, "vexil.test framework") << rw.what;
            EXPECT_EQ(entries[i].line, rw.notes[i].first) << rw.what;
            EXPECT_EQ(entries[i].kind, unit_test_log_formatter::entry_message) << rw.what;
            EXPECT_EQ(entries[i].text, rw.notes[i].second) << rw.what;
        }
        // The notes never change the verdict.
        EXPECT_EQ(rc.results(c->id).passed(), rw.failed <= static_cast<int>(rw.expected) && !rw.aborted) << rw.what;
    }
    log.add_formatter(nullptr);
}

// ---------------------------------------------------------------------------
// framework_init_observer_t

TEST(FrameworkInitObserver, RecordsFailuresUntilCleared) {
    framework_init_observer_t& tioc = framework_init_observer_t::instance();
    tioc.test_start(1);
    EXPECT_FALSE(tioc.has_failed());

    tioc.assertion_result(assertion_passed);
    tioc.assertion_result(assertion_warned);
    EXPECT_FALSE(tioc.has_failed());
    tioc.assertion_result(assertion_failed);
    EXPECT_TRUE(tioc.has_failed());

    tioc.clear();
    EXPECT_FALSE(tioc.has_failed());
    tioc.exception_caught(
        execution_exception(execution_exception::cpp_exception_error, "x", execution_exception::location()));
    EXPECT_TRUE(tioc.has_failed());

    // test_start wipes the failure just as clear does, and an abort then sets it without any
    // failed assertion.
    tioc.test_start(1);
    EXPECT_FALSE(tioc.has_failed());
    tioc.test_aborted();
    EXPECT_TRUE(tioc.has_failed());

    // While a tree executes, a nested run's start must not forget the failure.
    framework::impl::s_frk_state().in_progress = true;
    tioc.test_start(1);
    tioc.clear();
    // Both resets above were ignored because in_progress was set; the failure from test_aborted is
    // still there.
    EXPECT_TRUE(tioc.has_failed());
    // The flag is global state. Putting it back lets clear work again and keeps later tests from
    // starting inside a supposed run.
    framework::impl::s_frk_state().in_progress = false;
    tioc.clear();
    EXPECT_FALSE(tioc.has_failed());
}

}  // namespace
