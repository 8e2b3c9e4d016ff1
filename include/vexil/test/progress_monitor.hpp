/*
 * Shows the progress of a run as text. progress_display does the counting: it is built with the
 * expected total and a stream, then advanced with operator+=. progress_monitor_t receives the
 * run's events as a test_observer and is reached through instance(), since its constructor is
 * private.
 */
#ifndef VEXIL_TEST_PROGRESS_MONITOR_HPP
#define VEXIL_TEST_PROGRESS_MONITOR_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/test_observer.hpp>

#include <cstdint>
#include <ostream>

namespace vexil {
namespace unit_test {

// A text progress bar of 50 tics, drawn as units are counted.
class VEXIL_TEST_API progress_display {
public:
    progress_display(unsigned long expected_count, std::ostream& os);
    progress_display(progress_display const&) = delete;
    progress_display& operator=(progress_display const&) = delete;

    unsigned long operator+=(unsigned long increment);
    unsigned long count() const { return m_count; }
    unsigned long expected_count() const { return m_expected_count; }

private:
    // Held by reference, so the stream has to outlive the display.
    std::ostream& m_os;
    unsigned long m_count;
    unsigned long m_expected_count;
    unsigned long m_next_tic_count;
    unsigned int m_tic;
};

// Draws the progress bar while a run advances.
class VEXIL_TEST_API progress_monitor_t : public test_observer {
public:
    static progress_monitor_t& instance();

    void test_start(counter_t test_cases_amount) override;
    void test_aborted() override;
    void test_unit_finish(test_unit const&, std::uint64_t elapsed) override;
    void test_unit_skipped(test_unit const&, const_string) override;
    // results_collector_t returns 3, so the two observers do not tie on priority.
    int priority() override { return 4; }

    void set_stream(std::ostream&);

private:
    progress_monitor_t() = default;
};

}  // namespace unit_test
}  // namespace vexil

#endif
