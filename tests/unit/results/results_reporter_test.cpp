// The results reporter and its plain and XML report formats, writing into
// string streams. Records come from the results collector, fed with events.
#include "framework/framework_state.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output/plain_report_formatter.hpp>
#include <vexil/test/output/xml_report_formatter.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::unit_test;

namespace {

// Feeds the results collector a made-up run and compares the text that the reporter writes about
// it. A test first sends start, assertion and finish events, since the reporter reads the finished
// records, and then asks for a report on one unit at a chosen level. Collector and reporter are
// shared, and the reporter keeps its stream, level and format between calls; ReporterTest drops
// old records before a test and resets the reporter after it. MixedRun adds a tree whose units end
// in different ways.
results_collector_t& rc = results_collector_t::instance();

void nothing() {}

// Makes tu the current unit for the length of the call, because assertion_result books on the
// current unit and takes none itself. Call it between the start and finish events of tu: the start
// would wipe counts made earlier.
void assertions(test_unit const& tu, int passed, int failed, int warned = 0) {
    framework::impl::current_unit_scope scope(tu.id);
    for (int i = 0; i < passed; ++i) rc.assertion_result(assertion_passed);
    for (int i = 0; i < failed; ++i) rc.assertion_result(assertion_failed);
    for (int i = 0; i < warned; ++i) rc.assertion_result(assertion_warned);
}

void run_case(test_case& tc, int passed, int failed, int warned = 0) {
    rc.test_unit_start(tc);
    assertions(tc, passed, failed, warned);
    rc.test_unit_finish(tc, 0);
}

// No executor runs here to enable the units, and those that are not enabled are left out of the
// suites' sums and of the detailed report.
void enable(std::vector<test_unit*> const& units) {
    for (test_unit* tu : units) tu->effective_status = test_unit::status_enabled;
}

// Sends the reporter back to its defaults, so that no test leaves it
// pointing at a stream that dies with the test.
class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Colour escapes would break the exact comparisons, so they are off unless a test turns
        // them on.
        runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, false);
        rc.test_start(0);
    }
    void TearDown() override {
        results_reporter::set_stream(std::cerr);
        results_reporter::set_level(report_confirm);
        results_reporter::set_format(format_hrf);
    }

    // Returns what one report writes. out is local, so the reporter is pointed back at std::cerr
    // before it is destroyed; setting a new stream also makes the reporter restore the old one's
    // state, which needs out to be alive. Format and default level stay as the test set them.
    std::string report(report_level l, test_unit const& tu) {
        std::ostringstream out;
        results_reporter::set_stream(out);
        results_reporter::make_report(l, tu.id);
        results_reporter::set_stream(std::cerr);
        return out.str();
    }
};

// root: ok, bad (1 expected failure), warn, inner (skipped; holds c), hold: ab (aborted), slow (timed out)
class MixedRun : public ReporterTest {
protected:
    void SetUp() override {
        ReporterTest::SetUp();
        root = new test_suite("root", "", 0);
        ok = new test_case("ok", &nothing);
        bad = new test_case("bad", &nothing);
        warn = new test_case("warn", &nothing);
        inner = new test_suite("inner", "", 0);
        c = new test_case("c", &nothing);
        hold = new test_suite("hold", "", 0);
        ab = new test_case("ab", &nothing);
        slow = new test_case("slow", &nothing);
        root->add(ok);
        // The second argument is the number of expected failures. bad later fails 2 assertions,
        // one more than that, and so still fails.
        root->add(bad, 1);
        root->add(warn);
        root->add(inner);
        inner->add(c);
        root->add(hold);
        hold->add(ab);
        hold->add(slow);
        enable({root, ok, bad, warn, inner, c, hold, ab, slow});

        rc.test_unit_start(*root);
        run_case(*ok, 2, 0);
        run_case(*bad, 1, 2);
        run_case(*warn, 1, 0, 2);
        rc.test_unit_skipped(*inner, "dependency");
        rc.test_unit_start(*hold);
        rc.test_unit_start(*ab);
        rc.test_unit_aborted(*ab);
        rc.test_unit_finish(*ab, 0);
        rc.test_unit_start(*slow);
        assertions(*slow, 1, 0);
        {
            framework::impl::current_unit_scope scope(slow->id);
            rc.exception_caught(execution_exception(execution_exception::timeout_error, "late",
                                                    execution_exception::location()));
        }
        rc.test_unit_finish(*slow, 0);
        rc.test_unit_finish(*hold, 0);
        rc.test_unit_finish(*root, 0);
    }

    test_suite* root;
    test_case* ok;
    test_case* bad;
    test_case* warn;
    test_suite* inner;
    test_case* c;
    test_suite* hold;
    test_case* ab;
    test_case* slow;
};

// The 6 cases are ok passed, warn passed with warnings, bad and ab failed, slow timed out and c
// skipped. ab appears again under aborted, which is a part of failed and not added to the total.
// The 5 passed assertions are 2 from ok and 1 each from bad, warn and slow; the 3 failed ones are
// 2 from bad and the time-out of slow. Zero counts get no line, so timed-out suites are not
// mentioned.
std::string const root_block =
    "Test suite \"root\" has failed with:\n"
    "  1 test case out of 6 passed\n"
    "  1 test case out of 6 passed with warnings\n"
    "  2 test cases out of 6 failed\n"
    "  1 test case out of 6 timed-out\n"
    "  1 test case out of 6 skipped\n"
    "  1 test case out of 6 aborted\n"
    "  5 assertions out of 8 passed\n"
    "  3 assertions out of 8 failed\n"
    "  2 failed warnings\n"
    "  1 expected failure\n"
    "\n";

TEST_F(MixedRun, ShortReportShowsOnlyTheTopUnit) {
    EXPECT_EQ(report(report_short, *root), "\n" + root_block);
}

TEST_F(MixedRun, DetailedReportShowsEveryUnitButNotInsideASkippedSuite) {
    // Each level of nesting indents by two more spaces, and names are full paths from root. Totals
    // are per unit: bad has 1 passed and 2 failed out of 3. A skipped suite takes one line with no
    // blank line after it, and its case c is not listed, while ab, aborted without any assertion,
    // has no counts but keeps its blank line.
    std::string const expected = "\n" + root_block +
                                 "  Test case \"root/ok\" has passed with:\n"
                                 "    2 assertions out of 2 passed\n"
                                 "\n"
                                 "  Test case \"root/bad\" has failed with:\n"
                                 "    1 assertion out of 3 passed\n"
                                 "    2 assertions out of 3 failed\n"
                                 "    1 expected failure\n"
                                 "\n"
                                 "  Test case \"root/warn\" has passed with:\n"
                                 "    1 assertion out of 1 passed\n"
                                 "    2 failed warnings\n"
                                 "\n"
                                 "  Test suite \"root/inner\" was skipped\n"
                                 "  Test suite \"root/hold\" has failed with:\n"
                                 "    1 test case out of 2 failed\n"
                                 "    1 test case out of 2 timed-out\n"
                                 "    1 test case out of 2 aborted\n"
                                 "    1 assertion out of 2 passed\n"
                                 "    1 assertion out of 2 failed\n"
                                 "\n"
                                 "    Test case \"root/hold/ab\" was aborted\n"
                                 "\n"
                                 "    Test case \"root/hold/slow\" has timed out with:\n"
                                 "      1 assertion out of 2 passed\n"
                                 "      1 assertion out of 2 failed\n"
                                 "\n";
    EXPECT_EQ(report(report_detailed, *root), expected);
}

TEST_F(MixedRun, DisabledUnitsAreLeftOutOfTheDetailedReport) {
    // Changed only after root was finished, so the records are already summed up; what must react
    // to the status here is the report's walk over the tree, which drops hold together with its
    // cases.
    hold->effective_status = test_unit::status_disabled;
    warn->effective_status = test_unit::status_disabled;
    std::string const text = report(report_detailed, *root);
    EXPECT_NE(text.find("\"root/bad\""), std::string::npos);
    EXPECT_EQ(text.find("root/warn"), std::string::npos);
    EXPECT_EQ(text.find("root/hold"), std::string::npos);
}

TEST_F(MixedRun, ConfirmationReports) {
    // The unit's outcome picks the sentence. Failed assertions are given as a number, with the
    // expected ones in brackets only if there are any; skipped, aborted and timed-out units get a
    // sentence of their own. hold reports 1 failure, the one from slow, because ab was aborted
    // without a failed assertion. Warnings do not matter: warn is reported like ok.
    struct row {
        test_unit const* unit;
        char const* text;
    } const rows[] = {
        {root, "*** 3 failures are detected (1 failure is expected) in the test suite \"root\"\n"},
        {ok, "*** No errors detected\n"},
        {warn, "*** No errors detected\n"},
        {bad, "*** 2 failures are detected (1 failure is expected) in the test case \"root/bad\"\n"},
        {inner, "*** The test suite \"root/inner\" was skipped; see standard output for details\n"},
        {ab, "*** The test case \"root/hold/ab\" was aborted; see standard output for details\n"},
        {slow, "*** The test case \"root/hold/slow\" has timed out; see standard output for details\n"},
        {hold, "*** 1 failure is detected in the test suite \"root/hold\"\n"},
    };
    for (row const& rw : rows) EXPECT_EQ(report(report_confirm, *rw.unit), std::string("\n") + rw.text) << rw.unit->name;
}

// In XML each unit shows its bare name, since the nesting gives the path, and zero counters are
// written out too. Suites carry test-case counters that cases lack. inner has no child element
// although its test_cases_skipped is 1: as in the plain report, nothing inside a skipped suite is
// shown. The text has no line breaks or indentation.
TEST_F(MixedRun, XmlDetailedReport) {
    results_reporter::set_format(format_xml);
    std::string const expected =
        "<TestResult>"
        "<TestSuite name=\"root\" result=\"failed\" assertions_passed=\"5\" assertions_failed=\"3\" "
        "warnings_failed=\"2\" expected_failures=\"1\" test_cases_passed=\"1\" test_cases_passed_with_warnings=\"1\" "
        "test_cases_failed=\"2\" test_cases_skipped=\"1\" test_cases_aborted=\"1\" test_cases_timed_out=\"1\" "
        "test_suites_timed_out=\"0\">"
        "<TestCase name=\"ok\" result=\"passed\" assertions_passed=\"2\" assertions_failed=\"0\" warnings_failed=\"0\" "
        "expected_failures=\"0\"></TestCase>"
        "<TestCase name=\"bad\" result=\"failed\" assertions_passed=\"1\" assertions_failed=\"2\" warnings_failed=\"0\" "
        "expected_failures=\"1\"></TestCase>"
        "<TestCase name=\"warn\" result=\"passed\" assertions_passed=\"1\" assertions_failed=\"0\" "
        "warnings_failed=\"2\" expected_failures=\"0\"></TestCase>"
        "<TestSuite name=\"inner\" result=\"skipped\" assertions_passed=\"0\" assertions_failed=\"0\" "
        "warnings_failed=\"0\" expected_failures=\"0\" test_cases_passed=\"0\" test_cases_passed_with_warnings=\"0\" "
        "test_cases_failed=\"0\" test_cases_skipped=\"1\" test_cases_aborted=\"0\" test_cases_timed_out=\"0\" "
        "test_suites_timed_out=\"0\"></TestSuite>"
        "<TestSuite name=\"hold\" result=\"failed\" assertions_passed=\"1\" assertions_failed=\"1\" "
        "warnings_failed=\"0\" expected_failures=\"0\" test_cases_passed=\"0\" test_cases_passed_with_warnings=\"0\" "
        "test_cases_failed=\"1\" test_cases_skipped=\"0\" test_cases_aborted=\"1\" test_cases_timed_out=\"1\" "
        "test_suites_timed_out=\"0\">"
        "<TestCase name=\"ab\" result=\"aborted\" assertions_passed=\"0\" assertions_failed=\"0\" "
        "warnings_failed=\"0\" expected_failures=\"0\"></TestCase>"
        "<TestCase name=\"slow\" result=\"timed-out\" assertions_passed=\"1\" assertions_failed=\"1\" "
        "warnings_failed=\"0\" expected_failures=\"0\"></TestCase>"
        "</TestSuite>"
        "</TestSuite>"
        "</TestResult>";
    EXPECT_EQ(report(report_detailed, *root), expected);
}

TEST_F(MixedRun, XmlShortAndConfirmationReportsShowOneElement) {
    results_reporter::set_format(format_xml);
    std::string const slow_element =
        "<TestResult><TestCase name=\"slow\" result=\"timed-out\" assertions_passed=\"1\" assertions_failed=\"1\" "
        "warnings_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>";
    EXPECT_EQ(report(report_confirm, *slow), slow_element);
    EXPECT_EQ(report(report_short, *slow), slow_element);
    std::string const short_hold = report(report_short, *hold);
    EXPECT_EQ(short_hold.rfind("<TestResult><TestSuite name=\"hold\" result=\"failed\"", 0), 0u) << short_hold;
    EXPECT_EQ(short_hold.find("<TestCase"), std::string::npos);
}

// The name holds all five characters that have a predefined XML entity. The XML report must escape
// them to keep the attribute well formed; the plain report shows the name as it is.
TEST_F(ReporterTest, XmlEscapesNamesAndPlainReportDoesNot) {
    test_case* tc = new test_case("a<b&\"c'>", &nothing);
    tc->effective_status = test_unit::status_enabled;
    run_case(*tc, 1, 0);

    results_reporter::set_format(format_xml);
    EXPECT_EQ(report(report_confirm, *tc),
              "<TestResult><TestCase name=\"a&lt;b&amp;&quot;c&apos;&gt;\" result=\"passed\" assertions_passed=\"1\" "
              "assertions_failed=\"0\" warnings_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>");
    results_reporter::set_format(format_hrf);
    EXPECT_EQ(report(report_short, *tc),
              "\nTest case \"a<b&\"c'>\" has passed with:\n  1 assertion out of 1 passed\n\n");
}

// With all counts at zero there is nothing to list, so the sentence ends without "with:", yet the
// blank line that closes a unit's block is still written.
TEST_F(ReporterTest, CaseWithoutAnyCountsHasNoWithAndAnEmptyLine) {
    test_case* tc = new test_case("quiet", &nothing);
    tc->effective_status = test_unit::status_enabled;
    run_case(*tc, 0, 0);
    EXPECT_EQ(report(report_short, *tc), "\nTest case \"quiet\" has passed\n\n");
}

// 2 failures against 2 expected ones pass, and s passes too because the expected number is summed
// into the suite along with the failures. The confirmation then reports no errors, while the
// detailed report still lists the 2 failed assertions out of 3.
TEST_F(ReporterTest, ExpectedFailuresWithinTheLimitStillPass) {
    test_suite* s = new test_suite("s", "", 0);
    test_case* tc = new test_case("x", &nothing);
    s->add(tc, 2);
    enable({s, tc});
    rc.test_unit_start(*s);
    run_case(*tc, 1, 2);
    rc.test_unit_finish(*s, 0);

    EXPECT_EQ(report(report_confirm, *s), "\n*** No errors detected\n");
    EXPECT_EQ(report(report_detailed, *s),
              "\nTest suite \"s\" has passed with:\n"
              "  1 test case out of 1 passed\n"
              "  1 assertion out of 3 passed\n"
              "  2 assertions out of 3 failed\n"
              "  2 expected failures\n"
              "\n"
              "  Test case \"s/x\" has passed with:\n"
              "    1 assertion out of 3 passed\n"
              "    2 assertions out of 3 failed\n"
              "    2 expected failures\n"
              "\n");
}

// outer has 1 passed case and no failed assertion; what fails it is only the count of timed-out
// suites. With no number of failures to give, its confirmation falls back to the general sentence
// about errors, whereas t, which timed out itself, gets the time-out sentence.
TEST_F(ReporterTest, SuiteThatTimedOutFailsItsParent) {
    test_suite* outer = new test_suite("outer", "", 0);
    test_suite* t = new test_suite("t", "", 0);
    test_case* x = new test_case("x", &nothing);
    outer->add(t);
    t->add(x);
    enable({outer, t, x});
    rc.test_unit_start(*outer);
    rc.test_unit_start(*t);
    run_case(*x, 1, 0);
    rc.test_unit_timed_out(*t);
    rc.test_unit_finish(*t, 0);
    rc.test_unit_finish(*outer, 0);

    EXPECT_EQ(report(report_short, *outer),
              "\nTest suite \"outer\" has failed with:\n"
              "  1 test case out of 1 passed\n"
              "  1 test suite out of 1 timed-out\n"
              "  1 assertion out of 1 passed\n"
              "\n");
    EXPECT_EQ(report(report_confirm, *outer),
              "\n*** Errors were detected in the test suite \"outer\"; see standard output for details\n");
    EXPECT_EQ(report(report_confirm, *t),
              "\n*** The test suite \"outer/t\" has timed out; see standard output for details\n");
}

// The abort sentence does not replace the failure count: when there are failed assertions as well,
// a second line gives it. ab in MixedRun, aborted with 0 failures, gets the first line alone.
TEST_F(ReporterTest, AbortedCaseWithFailuresGetsBothLines) {
    test_case* tc = new test_case("crash", &nothing);
    tc->effective_status = test_unit::status_enabled;
    rc.test_unit_start(*tc);
    assertions(*tc, 0, 1);
    rc.test_unit_aborted(*tc);
    rc.test_unit_finish(*tc, 0);
    EXPECT_EQ(report(report_confirm, *tc),
              "\n*** The test case \"crash\" was aborted; see standard output for details\n"
              "*** 1 failure is detected in the test case \"crash\"\n");
}

TEST_F(ReporterTest, MasterSuiteIsTheDefaultUnitAndConfirmTheDefaultLevel) {
    // This is the framework's global suite, not a tree of the test's own, and the case added below
    // is not taken out again.
    master_test_suite_t& master = framework::master_test_suite();
    test_case* tc = new test_case("only", &nothing);
    master.add(tc);
    enable({&master, tc});
    rc.test_unit_start(master);
    run_case(*tc, 1, 0);
    rc.test_unit_finish(master, 0);

    std::ostringstream out;
    results_reporter::set_stream(out);
    results_reporter::make_report();
    EXPECT_EQ(out.str(), "\n*** No errors detected\n");

    out.str("");
    results_reporter::make_report(report_short);
    EXPECT_EQ(out.str(),
              "\nTest module \"Master Test Suite\" has passed with:\n"
              "  1 test case out of 1 passed\n"
              "  1 assertion out of 1 passed\n"
              "\n");
    // The level given to one report is not kept.
    out.str("");
    results_reporter::make_report();
    EXPECT_EQ(out.str(), "\n*** No errors detected\n");
    results_reporter::set_stream(std::cerr);  // before out dies: the old saver restores it
}

// report_invalid in a call stands for no level given, so the reporter uses the one it was set to.
// Passed to set_level it changes nothing: the level stays none, and the report stays empty until
// report_short is set.
TEST_F(ReporterTest, LevelNoneWritesNothingAndInvalidLevelIsIgnored) {
    test_case* tc = new test_case("x", &nothing);
    tc->effective_status = test_unit::status_enabled;
    run_case(*tc, 1, 0);

    EXPECT_EQ(report(report_none, *tc), "");
    results_reporter::set_level(report_none);
    EXPECT_EQ(report(report_invalid, *tc), "");
    results_reporter::set_level(report_invalid);
    EXPECT_EQ(report(report_invalid, *tc), "");
    results_reporter::set_level(report_short);
    EXPECT_EQ(report(report_invalid, *tc), "\nTest case \"x\" has passed with:\n  1 assertion out of 1 passed\n\n");
}

// The two formats alternate so that a switch without effect would show. A null format leaves XML
// in place, while format_junit ends up with the plain text.
TEST_F(ReporterTest, FormatSelection) {
    test_case* tc = new test_case("x", &nothing);
    tc->effective_status = test_unit::status_enabled;
    run_case(*tc, 0, 0);
    std::string const plain = "\n*** No errors detected\n";
    std::string const xml =
        "<TestResult><TestCase name=\"x\" result=\"passed\" assertions_passed=\"0\" assertions_failed=\"0\" "
        "warnings_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>";

    results_reporter::set_format(format_xml);
    EXPECT_EQ(report(report_confirm, *tc), xml);
    results_reporter::set_format(static_cast<results_reporter::format*>(nullptr));
    EXPECT_EQ(report(report_confirm, *tc), xml);
    results_reporter::set_format(format_junit);
    EXPECT_EQ(report(report_confirm, *tc), plain);
    results_reporter::set_format(new output::xml_report_formatter);
    EXPECT_EQ(report(report_confirm, *tc), xml);
    results_reporter::set_format(format_hrf);
    EXPECT_EQ(report(report_confirm, *tc), plain);
}

TEST_F(ReporterTest, StreamStateIsSavedAndRestored) {
    test_suite* s = new test_suite("s", "", 0);
    std::vector<test_case*> cases;
    // Twelve cases make the number base visible: in hexadecimal the count would read c instead of
    // 12.
    for (int i = 0; i < 12; ++i) {
        cases.push_back(new test_case("c", &nothing));
        s->add(cases.back());
        cases.back()->effective_status = test_unit::status_enabled;
    }
    s->effective_status = test_unit::status_enabled;
    rc.test_unit_start(*s);
    for (test_case* tc : cases) run_case(*tc, 1, 0);
    rc.test_unit_finish(*s, 0);

    std::ostringstream first;
    results_reporter::set_stream(first);
    EXPECT_EQ(&results_reporter::get_stream(), &first);
    // Changes made to the stream after it was handed over do not reach the report.
    first << std::hex << std::setw(9);
    // The stream is in hexadecimal with a pending width of 9 at this point. The reporter must go
    // back to the state the stream had when it was handed over, or the first output would be
    // padded and the counts would not be decimal.
    results_reporter::make_report(report_short, s->id);
    EXPECT_NE(first.str().find("  12 test cases out of 12 passed\n"), std::string::npos) << first.str();

    // Replacing the stream restores the previous one's state.
    first << std::hex;
    std::ostringstream second;
    results_reporter::set_stream(second);
    EXPECT_EQ(first.flags() & std::ios_base::basefield, std::ios_base::dec);
    EXPECT_EQ(&results_reporter::get_stream(), &second);
    results_reporter::set_stream(std::cerr);
}

// Colours reach only the standard streams: here std::cerr, redirected.
TEST_F(ReporterTest, ColourEscapesOnlyOnStandardStreams) {
    test_case* good = new test_case("good", &nothing);
    test_case* poor = new test_case("poor", &nothing);
    enable({good, poor});
    run_case(*good, 1, 0);
    run_case(*poor, 0, 1);
    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, true);

    EXPECT_EQ(report(report_confirm, *good), "\n*** No errors detected\n");

    std::ostringstream captured;
    // Swapping the buffer captures the text while the stream object remains std::cerr, so the
    // reporter still treats it as a standard stream and colours it.
    std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
    results_reporter::set_stream(std::cerr);
    results_reporter::make_report(report_confirm, good->id);
    results_reporter::make_report(report_confirm, poor->id);
    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, false);
    results_reporter::make_report(report_confirm, good->id);
    // captured ends with this test, so std::cerr needs its own buffer back before that. Doing it
    // ahead of the comparison also keeps later output from landing in the captured text.
    std::cerr.rdbuf(saved);

    // The escapes select bold green for a pass and bold red for a failure, and the closing one,
    // written after the newline, resets the colours. The third report, made with colour off, has
    // none.
    EXPECT_EQ(captured.str(),
              "\n\x1b[1;32;49m*** No errors detected\n\x1b[0;39;49m"
              "\n\x1b[1;31;49m*** 1 failure is detected in the test case \"poor\"\n\x1b[0;39;49m"
              "\n*** No errors detected\n");
}

}  // namespace
