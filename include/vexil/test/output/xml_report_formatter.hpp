#ifndef VEXIL_TEST_OUTPUT_XML_REPORT_FORMATTER_HPP
#define VEXIL_TEST_OUTPUT_XML_REPORT_FORMATTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/results_reporter.hpp>

#include <ostream>

namespace vexil {
namespace unit_test {
namespace output {

// The XML results report: one element per unit, no newlines.
class VEXIL_TEST_API xml_report_formatter : public results_reporter::format {
public:
    void results_report_start(std::ostream& ostr) override;
    void results_report_finish(std::ostream& ostr) override;
    void test_unit_report_start(test_unit const&, std::ostream& ostr) override;
    void test_unit_report_finish(test_unit const&, std::ostream& ostr) override;
    void do_confirmation_report(test_unit const&, std::ostream& ostr) override;
};

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
