/*
 * Defines how results are reported: free functions choose the level, stream and format,
 * make_report produces the report, and a format subclass supplies the writing.
 */
#ifndef VEXIL_TEST_RESULTS_REPORTER_HPP
#define VEXIL_TEST_RESULTS_REPORTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

#include <cstdint>
#include <ostream>

namespace vexil {
namespace unit_test {

// The values are not a scale of detail from end to end: report_none is the largest, so a test such
// as level >= report_short would also accept it.
enum report_level : std::int32_t {
    report_invalid = 0,
    report_confirm = 1,
    report_short = 2,
    report_detailed = 3,
    report_none = 4
};

namespace results_reporter {

class VEXIL_TEST_API format {
public:
    // Virtual so that a formatter can be deleted through a format pointer, the type set_format
    // accepts.
    virtual ~format() = default;
    virtual void results_report_start(std::ostream& ostr) = 0;
    virtual void results_report_finish(std::ostream& ostr) = 0;
    virtual void test_unit_report_start(test_unit const&, std::ostream& ostr) = 0;
    virtual void test_unit_report_finish(test_unit const&, std::ostream& ostr) = 0;
    virtual void do_confirmation_report(test_unit const&, std::ostream& ostr) = 0;
};

VEXIL_TEST_API void set_level(report_level);
VEXIL_TEST_API void set_stream(std::ostream&);
VEXIL_TEST_API void set_format(output_format);
VEXIL_TEST_API void set_format(results_reporter::format*);
VEXIL_TEST_API std::ostream& get_stream();
// Both defaults are the invalid markers, which lets the body tell an omitted argument from a real
// level or unit.
VEXIL_TEST_API void make_report(report_level l = report_invalid, test_unit_id = invalid_test_unit_id);

inline void confirmation_report(test_unit_id id = invalid_test_unit_id) { make_report(report_confirm, id); }
inline void short_report(test_unit_id id = invalid_test_unit_id) { make_report(report_short, id); }
inline void detailed_report(test_unit_id id = invalid_test_unit_id) { make_report(report_detailed, id); }

}  // namespace results_reporter
}  // namespace unit_test
}  // namespace vexil

#endif
