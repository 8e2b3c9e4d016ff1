/*
 * Declares a results_reporter::format implementation that gets its stream afresh with each call.
 * Its own state is just an indent and a colour flag, which start at zero and false.
 */
#ifndef VEXIL_TEST_OUTPUT_PLAIN_REPORT_FORMATTER_HPP
#define VEXIL_TEST_OUTPUT_PLAIN_REPORT_FORMATTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/results_reporter.hpp>

#include <cstddef>
#include <ostream>

namespace vexil {
namespace unit_test {
namespace output {

// The human-readable results report.
class VEXIL_TEST_API plain_report_formatter : public results_reporter::format {
public:
    plain_report_formatter() : indent(0), use_color(false) {}

    void results_report_start(std::ostream& ostr) override;
    void results_report_finish(std::ostream& ostr) override;
    void test_unit_report_start(test_unit const&, std::ostream& ostr) override;
    void test_unit_report_finish(test_unit const&, std::ostream& ostr) override;
    void do_confirmation_report(test_unit const&, std::ostream& ostr) override;

private:
    // Unsigned, so lowering it below zero would wrap to a huge indent; each decrease has to be
    // paired with an earlier increase.
    std::size_t indent;
    bool use_color;
};

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
