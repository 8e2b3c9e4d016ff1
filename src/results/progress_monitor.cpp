// The progress bar shown while a run advances.
#include "runtime/parameter_access.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/progress_monitor.hpp>
#include <vexil/test/support/color.hpp>
#include <vexil/test/test_tree.hpp>

#include <memory>

namespace vexil {
namespace unit_test {

// ************************************************************************** //
// progress_display

progress_display::progress_display(unsigned long expected_count, std::ostream& os)
    : m_os(os), m_count(0), m_expected_count(expected_count == 0 ? 1 : expected_count), m_next_tic_count(0), m_tic(0) {
    // The scale is 51 columns wide, so a full bar is 51 stars: one for each of 50 steps and one
    // for the closing mark.
    m_os << "\n0%   10   20   30   40   50   60   70   80   90   100%"
         << "\n|----|----|----|----|----|----|----|----|----|----|" << std::endl;
}

unsigned long progress_display::operator+=(unsigned long increment) {
    // Once complete, the bar stays as it is: an aborted run reports more
    // units than were announced, and the bar must not grow past its end.
    if (m_count >= m_expected_count) return m_count;
    // Comparing with what remains, not with the sum, keeps a huge increment from wrapping around;
    // the count stops at the expected total.
    m_count = increment < m_expected_count - m_count ? m_count + increment : m_expected_count;

    if (m_count < m_next_tic_count) return m_count;

    // With 200 expected, a count of 1 gives 0 here, yet the loop below still prints one star, and
    // the next is due at 1 / 50 * 200 = 4.
    unsigned int tics_needed =
        static_cast<unsigned int>((static_cast<double>(m_count) / static_cast<double>(m_expected_count)) * 50.0);
    do {
        m_os << '*' << std::flush;
    } while (++m_tic < tics_needed);

    m_next_tic_count = static_cast<unsigned long>((m_tic / 50.0) * static_cast<double>(m_expected_count));

    if (m_count == m_expected_count) {
        // With 10 expected, the last unit leaves m_tic at 50 and the 51st star is added here; with
        // 200 counted one by one, the loop has already printed it.
        if (m_tic <= 50) m_os << '*';
        m_os << std::endl;
    }
    return m_count;
}

// ************************************************************************** //
// progress_monitor_t

namespace {

struct progress_monitor_impl {
    std::ostream* pm_stream = &vexil::detail::standard_output();
    // Null until the first test_start, hence the checks before each use.
    std::unique_ptr<progress_display> display;
    bool pm_use_color = false;
};

progress_monitor_impl& s_pm_impl() {
    static progress_monitor_impl s_impl;
    return s_impl;
}

// Every drawing operation is wrapped in bright magenta.
struct pm_color : utils::scope_setcolor {
    pm_color()
        : utils::scope_setcolor(s_pm_impl().pm_use_color, *s_pm_impl().pm_stream, utils::term_attr::BRIGHT,
                                utils::term_color::MAGENTA) {}
};

void advance(unsigned long increment) {
    progress_monitor_impl& impl = s_pm_impl();
    if (impl.display) *impl.display += increment;
}

}  // namespace

progress_monitor_t& progress_monitor_t::instance() {
    static progress_monitor_t s_instance;
    return s_instance;
}

void progress_monitor_t::test_start(counter_t test_cases_amount) {
    progress_monitor_impl& impl = s_pm_impl();
    // Must be set before pm_color is built, which reads it in its constructor.
    impl.pm_use_color = runtime_config::color_output_requested();

    pm_color color;
    impl.display.reset(new progress_display(static_cast<unsigned long>(test_cases_amount), *impl.pm_stream));
}

void progress_monitor_t::test_aborted() {
    pm_color color;
    progress_monitor_impl& impl = s_pm_impl();
    // Adds the count to itself: 30 of 100 becomes 60, and a bar past halfway fills up.
    if (impl.display) *impl.display += impl.display->count();
}

void progress_monitor_t::test_unit_finish(test_unit const& tu, std::uint64_t) {
    pm_color color;
    // The expected total counts test cases, so a finishing suite adds nothing.
    if (tu.type == unit_type_case) advance(1);
}

void progress_monitor_t::test_unit_skipped(test_unit const& tu, const_string) {
    pm_color color;
    test_case_counter tcc;
    // Skipping a suite with 12 enabled cases moves the bar by 12 in one step.
    traverse_test_tree(tu.id, tcc, false);
    advance(static_cast<unsigned long>(tcc.count));
}

// Only the address is kept, so the stream must outlive its use here. A bar already begun goes on
// writing to its old stream until test_start builds another.
void progress_monitor_t::set_stream(std::ostream& ostr) { s_pm_impl().pm_stream = &ostr; }

}  // namespace unit_test
}  // namespace vexil
