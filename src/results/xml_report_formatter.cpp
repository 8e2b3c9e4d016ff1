// The XML results report.
#include <vexil/test/output/xml_report_formatter.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/support/xml_escape.hpp>

namespace vexil {
namespace unit_test {
namespace output {

namespace {

// Writes the results as XML, with one element per reported unit inside a TestResult root. A unit's
// start call leaves its element open and the finish call closes it, so units reported in between
// become its children. The formatter keeps no state of its own: nesting comes entirely from the
// order of the calls. No line breaks or indentation are added.
results_collector_t& results_collector = results_collector_t::instance();

char const* element_name(test_unit const& tu) { return tu.type == unit_type_case ? "TestCase" : "TestSuite"; }

// The first match wins, so a unit with several flags gets one value. Expected failures do not
// spoil a pass: a case with 2 failed assertions and 2 expected is "passed".
char const* result_text(test_results const& tr) {
    if (tr.passed()) return "passed";
    if (tr.skipped()) return "skipped";
    if (tr.timed_out()) return "timed-out";
    if (tr.aborted()) return "aborted";
    return "failed";
}

// The value is a number and the names are fixed text, so neither needs escaping.
void attr(std::ostream& ostr, char const* name, counter_t value) { ostr << ' ' << name << "=\"" << value << '"'; }

}  // namespace

void xml_report_formatter::results_report_start(std::ostream& ostr) { ostr << "<TestResult>"; }

void xml_report_formatter::results_report_finish(std::ostream& ostr) { ostr << "</TestResult>"; }

void xml_report_formatter::test_unit_report_start(test_unit const& tu, std::ostream& ostr) {
    test_results const& tr = results_collector.results(tu.id);

    ostr << '<' << element_name(tu) << " name=\"";
    // A quote or ampersand in the name would otherwise break the attribute. The short name is
    // enough, as the enclosing elements show the path.
    utils::print_escaped(ostr, tu.name);
    ostr << "\" result=\"";
    utils::print_escaped(ostr, result_text(tr));
    ostr << '"';

    attr(ostr, "assertions_passed", tr.assertions_passed);
    attr(ostr, "assertions_failed", tr.assertions_failed);
    attr(ostr, "warnings_failed", tr.warnings_failed);
    attr(ostr, "expected_failures", tr.expected_failures);

    // These counts are gathered from children, so they are written for suites alone.
    if (tu.type == unit_type_suite) {
        attr(ostr, "test_cases_passed", tr.test_cases_passed);
        attr(ostr, "test_cases_passed_with_warnings", tr.test_cases_passed_with_warnings);
        attr(ostr, "test_cases_failed", tr.test_cases_failed);
        attr(ostr, "test_cases_skipped", tr.test_cases_skipped);
        attr(ostr, "test_cases_aborted", tr.test_cases_aborted);
        attr(ostr, "test_cases_timed_out", tr.test_cases_timed_out);
        attr(ostr, "test_suites_timed_out", tr.test_suites_timed_out);
    }

    ostr << '>';
}

// The element name is derived from the unit again, so the same unit must be passed as to the start
// call.
void xml_report_formatter::test_unit_report_finish(test_unit const& tu, std::ostream& ostr) {
    ostr << "</" << element_name(tu) << '>';
}

// The confirmation is the unit's usual element with nothing inside, so its attributes match those
// of the full report.
void xml_report_formatter::do_confirmation_report(test_unit const& tu, std::ostream& ostr) {
    test_unit_report_start(tu, ostr);
    test_unit_report_finish(tu, ostr);
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
