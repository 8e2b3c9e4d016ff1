#ifndef VEXIL_TEST_OUTPUT_JUNIT_LOG_FORMATTER_HPP
#define VEXIL_TEST_OUTPUT_JUNIT_LOG_FORMATTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/xml_escape.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {
namespace output {

namespace ut_detail {

// What was collected for one test unit.
struct VEXIL_TEST_API junit_log_helper {
    struct assertion_entry {
        enum entry_kind { kind_info = 0, kind_error = 1, kind_failure = 2 };

        assertion_entry() : kind(kind_info) {}
        assertion_entry(std::string message, std::string type, std::string text, entry_kind k)
            : attr_message(std::move(message)), attr_type(std::move(type)), output(std::move(text)), kind(k) {}

        std::string attr_message;
        std::string attr_type;
        std::string output;
        entry_kind kind;
    };

    junit_log_helper() : ignore_values(false) {}
    void clear() {
        skip_reason.clear();
        entries.clear();
        ignore_values = false;
    }

    std::string skip_reason;
    std::vector<assertion_entry> entries;
    bool ignore_values;
};

}  // namespace ut_detail

// Collects every event per test unit and writes one JUnit document at the end.
class VEXIL_TEST_API junit_log_formatter : public unit_test_log_formatter {
public:
    junit_log_formatter()
        : display_build_info(false), last_was_assertion(false), internal_level(log_message), m_current(&runner_log) {
        // The dispatcher routes everything here; filtering uses the internal level.
        level_threshold = log_success;
    }

    void log_start(std::ostream&, counter_t test_cases_amount) override;
    void log_finish(std::ostream&) override;
    void log_build_info(std::ostream&, bool log_build_info = true) override;

    void test_unit_start(std::ostream&, test_unit const& tu) override;
    void test_unit_finish(std::ostream&, test_unit const& tu, unsigned long elapsed) override;
    void test_unit_skipped(std::ostream&, test_unit const& tu, const_string reason) override;
    using unit_test_log_formatter::test_unit_skipped;
    void test_unit_aborted(std::ostream&, test_unit const& tu) override;
    void test_unit_timed_out(std::ostream&, test_unit const& tu) override;

    void log_exception_start(std::ostream&, log_checkpoint_data const&, execution_exception const& ex) override;
    void log_exception_finish(std::ostream&) override;

    void log_entry_start(std::ostream&, log_entry_data const&, log_entry_types let) override;
    using unit_test_log_formatter::log_entry_value;
    void log_entry_value(std::ostream&, const_string value) override;
    void log_entry_finish(std::ostream&) override;

    void entry_context_start(std::ostream&, log_level) override;
    void log_entry_context(std::ostream&, log_level, const_string) override;
    void entry_context_finish(std::ostream&, log_level) override;

    // Only the internal filter changes; the interface threshold stays log_success.
    void set_log_level(log_level) override;
    std::string get_default_stream_description() const override;

protected:
    using unit_logs_t = std::map<test_unit_id, ut_detail::junit_log_helper>;

    // The log of the innermost unit in progress; runner_log outside any unit.
    ut_detail::junit_log_helper& current_log();
    // The document of log_finish, before its file takes its name.
    void write_document(std::ostream&);

    unit_logs_t unit_logs;
    ut_detail::junit_log_helper runner_log;
    std::vector<test_unit_id> path_to_root;
    bool display_build_info;
    bool last_was_assertion;
    log_level internal_level;

private:
    // Looks the current unit log up again; called whenever path_to_root or unit_logs changes.
    void refresh_current_log();

    // Every entry reaches the current unit log several times; map nodes stay put, so it is kept.
    ut_detail::junit_log_helper* m_current;
};

// A duration in microseconds as seconds in plain decimal notation, never with an exponent.
VEXIL_TEST_API std::string junit_time(std::uint64_t microseconds);

}  // namespace output
}  // namespace unit_test
}  // namespace vexil

#endif
