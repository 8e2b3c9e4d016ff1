// The human-readable results report.
#include "runtime/parameter_access.hpp"

#include <vexil/test/output/plain_report_formatter.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/support/color.hpp>

#include <iomanip>
#include <string>

namespace vexil {
namespace unit_test {
namespace output {

namespace {

// Turns collected results into English text, either as an indented report or as a one-paragraph
// verdict. results_report_start sets the indent and colour choice that the other methods read, so
// it has to run first. In the indented report, starting a unit deepens the indent by two and
// finishing it takes the two back, so units reported in between appear nested. The confirmation
// report uses the colour choice but not the indent. Counts and flags are read from the shared
// results collector, and nothing is computed there.
results_collector_t& results_collector = results_collector_t::instance();

void print_stat_value(std::ostream& ostr, counter_t v, std::size_t indent, counter_t total, const_string name,
                      const_string res) {
    // Zero counts leave no line, so callers can pass every statistic without checking it first.
    if (v == 0) return;

    ostr << std::string(indent, ' ') << v;
    // A total of 0 selects the form without a share. With v 3 and total 5 the line reads "3 test
    // cases out of 5 passed"; with v 1 and total 0 it reads "1 warning failed".
    if (total > 0)
        ostr << ' ' << name << (v != 1 ? "s" : "") << " out of " << total << ' ' << res;
    else
        ostr << ' ' << res << ' ' << name << (v != 1 ? "s" : "");
    ostr << '\n';
}

// Several flags can be set on one record, so the order decides: a unit that both timed out and was
// aborted is reported as timed out. Failure is what remains when no flag explains the result.
char const* status_text(test_results const& tr) {
    if (tr.passed()) return "has passed";
    if (tr.skipped()) return "was skipped";
    if (tr.timed_out()) return "has timed out";
    if (tr.aborted()) return "was aborted";
    return "has failed";
}

void write_unit(std::ostream& ostr, test_unit const& tu) {
    ostr << tu.type_name << " \"" << tu.full_name() << "\"";
}

}  // namespace

void plain_report_formatter::results_report_start(std::ostream& ostr) {
    indent = 0;
    use_color = runtime_config::color_output_requested();
    ostr << '\n';
}

void plain_report_formatter::results_report_finish(std::ostream& ostr) { ostr.flush(); }

void plain_report_formatter::test_unit_report_start(test_unit const& tu, std::ostream& ostr) {
    test_results const& tr = results_collector.results(tu.id);

    ostr << std::string(indent, ' ') << "Test ";
    write_unit(ostr, tu);
    ostr << ' ' << status_text(tr);

    if (tr.skipped()) {
        ostr << '\n';
        // test_unit_report_finish takes two off the indent for skipped units too, so this early
        // return must add them as well.
        indent += 2;
        return;
    }

    // Aborted test cases are already among the failed ones.
    counter_t total_assertions = tr.assertions_passed + tr.assertions_failed;
    // The groups do not overlap: 3 passed, 1 passed with warnings and 1 failed make a total of 5.
    // A single test case has zeros here, because these counts are filled when a suite folds in its
    // children.
    counter_t total_tc = tr.test_cases_passed + tr.test_cases_passed_with_warnings + tr.test_cases_failed +
                         tr.test_cases_skipped + tr.test_cases_timed_out;

    if (total_assertions > 0 || total_tc > 0 || tr.warnings_failed > 0) ostr << " with:";
    ostr << '\n';
    indent += 2;

    print_stat_value(ostr, tr.test_cases_passed, indent, total_tc, "test case", "passed");
    print_stat_value(ostr, tr.test_cases_passed_with_warnings, indent, total_tc, "test case", "passed with warnings");
    print_stat_value(ostr, tr.test_cases_failed, indent, total_tc, "test case", "failed");
    print_stat_value(ostr, tr.test_cases_timed_out, indent, total_tc, "test case", "timed-out");
    // Suites are measured against the nested suites folded into this record, not against the test
    // cases.
    print_stat_value(ostr, tr.test_suites_timed_out, indent, tr.test_suites, "test suite", "timed-out");
    print_stat_value(ostr, tr.test_cases_skipped, indent, total_tc, "test case", "skipped");
    print_stat_value(ostr, tr.test_cases_aborted, indent, total_tc, "test case", "aborted");
    print_stat_value(ostr, tr.assertions_passed, indent, total_assertions, "assertion", "passed");
    print_stat_value(ostr, tr.assertions_failed, indent, total_assertions, "assertion", "failed");
    // Warnings and expected failures have no total to be a share of, so 0 selects the short form.
    print_stat_value(ostr, tr.warnings_failed, indent, 0, "warning", "failed");
    print_stat_value(ostr, tr.expected_failures, indent, 0, "failure", "expected");

    ostr << '\n';
}

// Must run once for each test_unit_report_start, or later units are printed at the wrong depth.
void plain_report_formatter::test_unit_report_finish(test_unit const&, std::ostream&) { indent -= 2; }

void plain_report_formatter::do_confirmation_report(test_unit const& tu, std::ostream& ostr) {
    using namespace utils;
    test_results const& tr = results_collector.results(tu.id);

    if (tr.passed()) {
        scope_setcolor color(use_color, ostr, term_attr::BRIGHT, term_color::GREEN);
        ostr << "*** No errors detected\n";
        return;
    }

    scope_setcolor color(use_color, ostr, term_attr::BRIGHT, term_color::RED);

    if (tr.skipped()) {
        ostr << "*** The test ";
        write_unit(ostr, tu);
        ostr << " was skipped; see standard output for details\n";
        return;
    }

    if (tr.timed_out()) {
        ostr << "*** The test ";
        write_unit(ostr, tu);
        ostr << " has timed out; see standard output for details\n";
        return;
    }

    // Unlike the skipped and timed-out cases, this one does not return: an aborted unit may also
    // have failed assertions, which are reported below.
    if (tr.aborted()) {
        ostr << "*** The test ";
        write_unit(ostr, tu);
        ostr << " was aborted; see standard output for details\n";
    }

    // A suite can fail without a failed assertion, for example when a case beneath it timed out.
    // The general message is left out after an abort, which has already been reported.
    if (tr.assertions_failed == 0) {
        if (!tr.aborted()) {
            ostr << "*** Errors were detected in the test ";
            write_unit(ostr, tu);
            ostr << "; see standard output for details\n";
        }
        return;
    }

    // With 3 failed assertions and 1 expected this gives "*** 3 failures are detected (1 failure
    // is expected) in the test", then the unit.
    counter_t num_failures = tr.assertions_failed;
    ostr << "*** " << num_failures << " failure" << (num_failures != 1 ? "s are" : " is") << " detected";
    if (tr.expected_failures > 0)
        ostr << " (" << tr.expected_failures << " failure" << (tr.expected_failures != 1 ? "s are" : " is")
             << " expected)";
    ostr << " in the test ";
    write_unit(ostr, tu);
    ostr << '\n';
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
