/*
 * Turns log events into XML through the unit_test_log_formatter interface, on the stream passed
 * with each call. What has to survive between calls sits in three private fields, so the start,
 * value and finish calls of one entry must reach the same object.
 */
#ifndef VEXIL_TEST_OUTPUT_XML_LOG_FORMATTER_HPP
#define VEXIL_TEST_OUTPUT_XML_LOG_FORMATTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

#include <cstddef>

namespace vexil {
namespace unit_test {
namespace output {

// One TestLog element, written as the events arrive, without line breaks.
class VEXIL_TEST_API xml_log_formatter : public unit_test_log_formatter {
public:
    xml_log_formatter() : value_closed(true) {}

    void log_start(std::ostream&, counter_t test_cases_amount) override;
    void log_finish(std::ostream&) override;
    void log_build_info(std::ostream&, bool log_build_info = true) override;

    void test_unit_start(std::ostream&, test_unit const& tu) override;
    void test_unit_finish(std::ostream&, test_unit const& tu, unsigned long elapsed) override;
    void test_unit_skipped(std::ostream&, test_unit const& tu, const_string reason) override;
    using unit_test_log_formatter::test_unit_skipped;

    void log_exception_start(std::ostream&, log_checkpoint_data const&, execution_exception const& ex) override;
    void log_exception_finish(std::ostream&) override;

    void log_entry_start(std::ostream&, log_entry_data const&, log_entry_types let) override;
    using unit_test_log_formatter::log_entry_value;
    // Overriding one overload hides the base's other log_entry_value overloads from calls made
    // through this class, which is why the using-declaration stands beside it.
    void log_entry_value(std::ostream&, const_string value) override;
    void log_entry_finish(std::ostream&) override;

    void entry_context_start(std::ostream&, log_level) override;
    void log_entry_context(std::ostream&, log_level, const_string) override;
    void entry_context_finish(std::ostream&, log_level) override;

private:
    // A view, not a copy: the characters it refers to must stay alive until the tag is last used.
    const_string current_tag;
    bool value_closed;
    std::size_t cdata_bytes = 0;  // in the entry's open CDATA section
};

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
