/*
 * Declares the abstract interface that renders a test run's log as text, along with the records
 * handed to it. Each output call receives the stream to write to, so the base class holds no sink
 * and its only state is a threshold level. Units, exceptions, entries and entry contexts are each
 * split into start and finish calls, with values passed in between. The two records can be cleared
 * and used again.
 */
#ifndef VEXIL_TEST_UNIT_TEST_LOG_FORMATTER_HPP
#define VEXIL_TEST_UNIT_TEST_LOG_FORMATTER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/test_tree.hpp>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace vexil {
class execution_exception;

namespace unit_test {

// Values rise from log_success to log_nothing, so levels can be compared as numbers: log_error (4)
// lies above log_warning (3), and log_nothing (8) lies above every other level.
enum log_level : std::int32_t {
    log_invalid = -1,
    log_success = 0,
    log_unit_scope = 1,
    log_message = 2,
    log_warning = 3,
    log_error = 4,
    log_cpp_exception = 5,
    log_system_error = 6,
    log_fatal_error = 7,
    log_nothing = 8
};

enum output_format : std::int32_t {
    format_invalid = 0,
    format_hrf = 1,
    format_xml = 2,
    format_junit = 3,
    format_custom = 4,
    format_dot = 5
};

struct VEXIL_TEST_API log_entry_data {
    log_entry_data() { file_name.reserve(200); }
    void clear() {
        file_name.erase();
        line_num = 0;
        // Back to the same level as a newly constructed entry, not to log_invalid.
        level = log_nothing;
    }

    std::string file_name;
    std::size_t line_num = 0;
    log_level level = log_nothing;
};

struct VEXIL_TEST_API log_checkpoint_data {
    void clear() {
        file_name.clear();
        line_num = 0;
        message = std::string();
    }

    // A const_string refers to characters held elsewhere, so they must outlive this record;
    // message is an owned copy.
    const_string file_name;
    std::size_t line_num = 0;
    std::string message;
};

class VEXIL_TEST_API unit_test_log_formatter {
public:
    enum log_entry_types { entry_info, entry_message, entry_warning, entry_error, entry_fatal_error };

    unit_test_log_formatter() : level_threshold(log_error) {}
    virtual ~unit_test_log_formatter() = default;

    virtual void log_start(std::ostream&, counter_t test_cases_amount) = 0;
    virtual void log_finish(std::ostream&) = 0;
    virtual void log_build_info(std::ostream&, bool log_build_info = true) = 0;

    virtual void test_unit_start(std::ostream&, test_unit const& tu) = 0;
    virtual void test_unit_finish(std::ostream&, test_unit const& tu, unsigned long elapsed) = 0;
    // Drops the reason and forwards to the two-argument form, so a formatter that overrides just
    // that form still hears of skipped units.
    virtual void test_unit_skipped(std::ostream& os, test_unit const& tu, const_string /*reason*/) {
        test_unit_skipped(os, tu);
    }
    virtual void test_unit_skipped(std::ostream&, test_unit const&) {}
    virtual void test_unit_aborted(std::ostream&, test_unit const&) {}
    virtual void test_unit_timed_out(std::ostream&, test_unit const&) {}

    virtual void log_exception_start(std::ostream&, log_checkpoint_data const&, execution_exception const& ex) = 0;
    virtual void log_exception_finish(std::ostream&) = 0;

    virtual void log_entry_start(std::ostream&, log_entry_data const&, log_entry_types let) = 0;
    virtual void log_entry_value(std::ostream&, const_string value) = 0;
    // Not pure, unlike the const_string form. A derived class that overrides one of the two hides
    // the other for calls made through the derived type, unless it adds a using-declaration.
    virtual void log_entry_value(std::ostream&, lazy_ostream const& value);
    virtual void log_entry_finish(std::ostream&) = 0;

    virtual void entry_context_start(std::ostream&, log_level) = 0;
    virtual void log_entry_context(std::ostream&, log_level, const_string value) = 0;
    virtual void entry_context_finish(std::ostream&, log_level) = 0;

    virtual void set_log_level(log_level new_log_level);
    virtual log_level get_log_level() const { return level_threshold; }
    virtual std::string get_default_stream_description() const { return "stdout"; }

protected:
    log_level level_threshold;
};

}  // namespace unit_test
}  // namespace vexil

#endif
