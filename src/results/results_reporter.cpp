// The results report: level, sink and format, and the walk that drives it.
#include "runtime/standard_streams.hpp"
#include <vexil/test/framework.hpp>
#include <vexil/test/output/plain_report_formatter.hpp>
#include <vexil/test/output/xml_report_formatter.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>

#include <ios>
#include <memory>

namespace vexil {
namespace unit_test {
namespace results_reporter {

namespace {

results_collector_t& results_collector = results_collector_t::instance();

// Saves a stream's format flags, precision and width; puts them back on
// request and when discarded.
class stream_state_saver {
public:
    explicit stream_state_saver(std::ostream& os)
        : m_os(os), m_flags(os.flags()), m_precision(os.precision()), m_width(os.width()) {}
    ~stream_state_saver() { restore(); }
    stream_state_saver(stream_state_saver const&) = delete;
    stream_state_saver& operator=(stream_state_saver const&) = delete;

    void restore() {
        m_os.flags(m_flags);
        m_os.precision(m_precision);
        m_os.width(m_width);
    }

private:
    std::ostream& m_os;
    std::ios_base::fmtflags m_flags;
    std::streamsize m_precision;
    std::streamsize m_width;
};

// Holds the report settings and is itself the visitor handed to traverse_test_tree, so the
// callbacks reach the stream, level and formatter directly.
struct results_reporter_impl : test_tree_visitor {
    results_reporter_impl()
        : report_stream(&vexil::detail::standard_error()),
          report_stream_state_saver(new stream_state_saver(vexil::detail::standard_error())),
          current_level(report_confirm),
          report_formatter(new output::plain_report_formatter) {}

    using test_tree_visitor::visit;

    // A test case has nothing below it, so its start and finish are written together.
    void visit(test_case const& tc) override {
        report_formatter->test_unit_report_start(tc, *report_stream);
        report_formatter->test_unit_report_finish(tc, *report_stream);
    }

    // Returning true lets the walk go into the suite, and test_suite_finish closes it afterwards.
    // Otherwise the suite is closed here, so that its start is still paired with a finish: at
    // report_short, the suite the walk begins with is written without its children.
    bool test_suite_start(test_suite const& ts) override {
        report_formatter->test_unit_report_start(ts, *report_stream);
        if (current_level == report_detailed && !results_collector.results(ts.id).skipped()) return true;
        report_formatter->test_unit_report_finish(ts, *report_stream);
        return false;
    }

    void test_suite_finish(test_suite const& ts) override {
        report_formatter->test_unit_report_finish(ts, *report_stream);
    }

    std::ostream* report_stream;
    // Refers to the same stream as report_stream, so the two have to change together, as they do
    // in set_stream.
    std::unique_ptr<stream_state_saver> report_stream_state_saver;
    report_level current_level;
    std::unique_ptr<format> report_formatter;
};

results_reporter_impl& s_rr_impl() {
    static results_reporter_impl s_impl;
    return s_impl;
}

// Puts the configured level back however the report ends.
class level_restorer {
public:
    level_restorer(report_level& target, report_level temporary) : m_target(target), m_saved(target) {
        m_target = temporary;
    }
    ~level_restorer() { m_target = m_saved; }
    level_restorer(level_restorer const&) = delete;
    level_restorer& operator=(level_restorer const&) = delete;

private:
    report_level& m_target;
    report_level m_saved;
};

}  // namespace

// report_invalid is ignored because make_report reads it as a request for the configured level.
void set_level(report_level l) {
    if (l != report_invalid) s_rr_impl().current_level = l;
}

// Only the address is kept, and the saver touches the stream once more when it is replaced, so
// ostr must outlive its use here.
void set_stream(std::ostream& ostr) {
    results_reporter_impl& impl = s_rr_impl();
    impl.report_stream = &ostr;
    // Discarding the previous saver restores the stream it was taken from.
    impl.report_stream_state_saver.reset(new stream_state_saver(ostr));
}

std::ostream& get_stream() { return *s_rr_impl().report_stream; }

void set_format(output_format rf) {
    if (rf == format_xml)
        set_format(new output::xml_report_formatter);
    else
        set_format(new output::plain_report_formatter);
}

// Takes ownership of f and deletes the formatter it replaces; null keeps the current one.
void set_format(results_reporter::format* f) {
    if (f) s_rr_impl().report_formatter.reset(f);
}

void make_report(report_level l, test_unit_id id) {
    results_reporter_impl& impl = s_rr_impl();

    // report_invalid is resolved first, so that a configured report_none also returns below,
    // before anything is written.
    if (l == report_invalid) l = impl.current_level;
    if (l == report_none) return;

    if (id == invalid_test_unit_id) id = framework::master_test_suite().id;

    // Undoes formatting that other code has left on the stream since the saver was made.
    impl.report_stream_state_saver->restore();
    // The walk sees the level only through current_level, so that has to hold l for the duration.
    // With report_confirm configured and report_detailed passed in, test_suite_start sees
    // report_detailed, and report_confirm is back after the return.
    level_restorer level_guard(impl.current_level, l);

    std::ostream& ostr = *impl.report_stream;
    impl.report_formatter->results_report_start(ostr);

    switch (l) {
        case report_confirm:
            impl.report_formatter->do_confirmation_report(framework::get(id, unit_type_any), ostr);
            break;
        case report_short:
        case report_detailed:
            traverse_test_tree(id, impl, false);
            break;
        default:
            break;
    }

    impl.report_formatter->results_report_finish(ostr);
}

}  // namespace results_reporter
}  // namespace unit_test
}  // namespace vexil
