/*
 * Declares the test log, a single object that observes the run and also accepts entries written by
 * hand. An entry opens with log::begin, which gives its position, then receives a level and its
 * values. Calling the log with a level returns a collector that closes the entry by its own
 * lifetime; with the plain stream operators, log::end marks the close. Streams, thresholds and
 * formatters can be set per output format.
 */
#ifndef VEXIL_TEST_UNIT_TEST_LOG_HPP
#define VEXIL_TEST_UNIT_TEST_LOG_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

#include <cstddef>
#include <ostream>

namespace vexil {
namespace unit_test {

namespace log {
struct begin {
    begin(const_string fn, std::size_t ln) : file_name(fn), line_num(ln) {}
    const_string file_name;
    std::size_t line_num;
};
// An empty tag: its type alone selects the overload that closes an entry.
struct end {};
}  // namespace log

class unit_test_log_t;

namespace ut_detail {
// Ends its entry exactly once, at the end of the full expression that created it.
class VEXIL_TEST_API entry_value_collector {
public:
    entry_value_collector() : m_last(true) {}
    // Copying moves the duty to end the entry: the new collector has m_last true and the source is
    // set to false. The source is therefore taken by non-const reference, and a const collector
    // cannot be copied.
    entry_value_collector(entry_value_collector& rhs) noexcept : m_last(true) { rhs.m_last = false; }
    entry_value_collector(entry_value_collector&& rhs) noexcept : m_last(true) { rhs.m_last = false; }
    ~entry_value_collector();

    entry_value_collector operator<<(lazy_ostream const&);
    entry_value_collector operator<<(const_string);

private:
    // True in the collector that still has to end the entry; along a chain of copies only the
    // newest one keeps it.
    bool m_last;
};
}  // namespace ut_detail

class VEXIL_TEST_API unit_test_log_t : public test_observer {
public:
    static unit_test_log_t& instance();

    // test_observer interface
    void test_start(counter_t test_cases_amount) override;
    void test_finish() override;
    void test_aborted() override;
    void test_unit_start(test_unit const&) override;
    void test_unit_finish(test_unit const&, std::uint64_t elapsed) override;
    void test_unit_skipped(test_unit const&, const_string) override;
    void test_unit_aborted(test_unit const&) override;
    void test_unit_timed_out(test_unit const&) override;
    void exception_caught(execution_exception const& ex) override;
    int priority() override { return 2; }

    // Configuration
    void set_stream(std::ostream&);
    void set_stream(output_format, std::ostream&);
    std::ostream* get_stream(output_format) const;
    void set_threshold_level(log_level);
    void set_threshold_level(output_format, log_level);
    void add_format(output_format);
    void set_format(output_format);
    unit_test_log_formatter* get_formatter(output_format);
    void set_formatter(unit_test_log_formatter*);
    void add_formatter(unit_test_log_formatter* the_formatter);

    // Entry protocol
    void set_checkpoint(const_string file, std::size_t line_num, const_string msg = const_string());

    unit_test_log_t& operator<<(log::begin const&);
    unit_test_log_t& operator<<(log::end const&);
    unit_test_log_t& operator<<(log_level);
    unit_test_log_t& operator<<(const_string value);
    unit_test_log_t& operator<<(lazy_ostream const& value);
    // Takes the level of an entry already opened with log::begin. The collector must stay a
    // temporary of the logging expression: kept in a named variable, it would hold the entry open
    // until the end of its scope.
    ut_detail::entry_value_collector operator()(log_level);

private:
    // Lets the collector reach the private entry functions below.
    friend class ut_detail::entry_value_collector;
    bool log_entry_start(output_format log_format);
    void log_entry_context(log_level l);
    void clear_entry_context();

    // Private, so that code outside the class has to go through instance() and shares one log.
    unit_test_log_t() = default;
};

VEXIL_TEST_API char set_unix_slash(char in);

}  // namespace unit_test
}  // namespace vexil

// Library-originated log entries (notes the framework itself writes).
#define VEXIL_TEST_FRAMEWORK_MESSAGE(line, level)                                                          \
    (::vexil::unit_test::unit_test_log_t::instance()                                                       \
     << ::vexil::unit_test::log::begin(::vexil::const_string("vexil.test framework"), line))(level)

#endif
