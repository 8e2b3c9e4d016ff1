// The log dispatcher: one logger per format, each with its threshold and
// sink; entries are written lazily, only to the loggers whose level admits them.
#include <vexil/test/unit_test_log.hpp>

#include "log/log_admission.hpp"

#include "log/configuration_epoch.hpp"
#include "log/framework_link.hpp"
#include "log/thread_object.hpp"
#include "execution_monitor/tool_lock.hpp"
#include "runtime/parameter_access.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output/compiler_log_formatter.hpp>
#include <vexil/test/output/junit_log_formatter.hpp>
#include <vexil/test/output/xml_log_formatter.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace vexil {
namespace unit_test {

namespace {

struct unit_test_log_data_helper_impl {
    unit_test_log_data_helper_impl(unit_test_log_formatter* formatter, output_format fmt, bool is_enabled)
        : enabled(is_enabled), format_id(fmt), formatter(formatter), entry_in_progress(false) {
        set_stream(vexil::detail::standard_output());
        set_level(log_error);
    }

    // What the formatter is asked to show; a formatter may take more than it
    // shows (JUnit takes every entry and filters them itself).
    void set_level(log_level l) {
        formatter->set_log_level(l);
        shown_level = l;
    }

    void set_stream(std::ostream& os) {
        stream = &os;
        saved_flags = os.flags();
        saved_precision = os.precision();
        saved_width = os.width();
    }

    // Back to the format the stream had when it was attached. Written only
    // when changed: the run thread's passed assertions read it unlocked.
    void restore_stream() const {
        if (stream->flags() != saved_flags) stream->flags(saved_flags);
        if (stream->precision() != saved_precision) stream->precision(saved_precision);
        if (stream->width() != saved_width) stream->width(saved_width);
    }

    bool enabled;
    log_level shown_level;
    output_format format_id;
    std::ostream* stream;
    std::ios_base::fmtflags saved_flags;
    std::streamsize saved_precision;
    std::streamsize saved_width;
    std::shared_ptr<unit_test_log_formatter> formatter;
    bool entry_in_progress;
};

struct unit_test_log_impl {
    unit_test_log_impl() {
        log_formatter_data.emplace_back(new output::compiler_log_formatter, format_hrf, true);
        log_formatter_data.emplace_back(new output::xml_log_formatter, format_xml, false);
        log_formatter_data.emplace_back(new output::junit_log_formatter, format_junit, false);
    }

    bool has_entry_in_progress() const {
        for (auto const& d : log_formatter_data)
            if (d.entry_in_progress) return true;
        return false;
    }

    unit_test_log_data_helper_impl* find(output_format fmt) {
        for (auto& d : log_formatter_data)
            if (d.format_id == fmt) return &d;
        return nullptr;
    }

    // The entry's file name as the caller gave it; copied into entry_data
    // (with unix slashes) only when some logger starts the entry.
    void materialize_file_name() {
        if (!file_name_pending) return;
        file_name_pending = false;
        entry_data.file_name.clear();
        for (char c : pending_file_name) entry_data.file_name.push_back(set_unix_slash(c));
    }

    // Whether some enabled logger takes entries of the current level; values
    // of an entry nobody takes are dropped before the per-logger walk.
    void update_entry_admitted() {
        entry_admitted = false;
        log_level const l = entry_data.level;
        if (l == log_nothing || l == log_invalid) return;
        for (auto const& d : log_formatter_data)
            if (d.enabled && l >= d.formatter->get_log_level()) {
                entry_admitted = true;
                return;
            }
    }

    std::vector<unit_test_log_data_helper_impl> log_formatter_data;
    log_entry_data entry_data;
    const_string pending_file_name;
    bool file_name_pending = false;
    bool entry_admitted = false;
};

unit_test_log_impl* s_log_impl_ptr = nullptr;

unit_test_log_impl& s_log_impl_create() {
    static unit_test_log_impl the_inst;
    s_log_impl_ptr = &the_inst;
    return the_inst;
}

// Every entry reaches this several times: after the first call it is one load.
inline unit_test_log_impl& s_log_impl() { return s_log_impl_ptr ? *s_log_impl_ptr : s_log_impl_create(); }

// The last checkpoint is the calling thread's own: a fault is reported with
// the checkpoint of the thread it happened on. Every unit finish clears the
// checkpoints of all threads, counted as an epoch each thread compares with.
std::atomic<unsigned> s_checkpoint_epoch{0};

struct thread_checkpoint {
    log_checkpoint_data data;
    unsigned epoch = 0;
};

log_checkpoint_data& this_thread_checkpoint() {
    thread_checkpoint& t_checkpoint = framework::impl::this_thread_object<thread_checkpoint>();
    unsigned const epoch = s_checkpoint_epoch.load(std::memory_order_relaxed);
    if (t_checkpoint.epoch != epoch) {
        t_checkpoint.data.clear();
        t_checkpoint.epoch = epoch;
    }
    return t_checkpoint.data;
}

// Configuration changes wait for an entry of another thread to end, and move
// the configuration epoch once made, still under the lock.
struct config_change {
    ~config_change() { ut_detail::configuration_changed(); }
    framework::impl::tool_lock lock;
};

// Writes the current context frames to one logger; nothing when there are none.
void write_context(unit_test_log_data_helper_impl& d, log_level l) {
    framework::context_generator const context = framework::get_context();
    if (context.is_empty()) return;
    d.formatter->entry_context_start(*d.stream, l);
    for (const_string frame = context.next(); !frame.is_empty(); frame = context.next())
        d.formatter->log_entry_context(*d.stream, l, frame);
    d.formatter->entry_context_finish(*d.stream, l);
}

// Starts the current entry on one logger, unless it is already started there;
// false when that logger does not take it.
bool start_entry(unit_test_log_impl& impl, unit_test_log_data_helper_impl& d) {
    if (d.entry_in_progress) return true;
    if (!d.enabled) return false;

    unit_test_log_formatter::log_entry_types kind;
    switch (impl.entry_data.level) {
    case log_success: kind = unit_test_log_formatter::entry_info; break;
    case log_message: kind = unit_test_log_formatter::entry_message; break;
    case log_warning: kind = unit_test_log_formatter::entry_warning; break;
    case log_error:
    case log_cpp_exception:
    case log_system_error: kind = unit_test_log_formatter::entry_error; break;
    case log_fatal_error: kind = unit_test_log_formatter::entry_fatal_error; break;
    default: return false;
    }

    impl.materialize_file_name();
    d.formatter->log_entry_start(*d.stream, impl.entry_data, kind);
    d.entry_in_progress = true;
    framework::impl::passed_shortcut_entry_open(true);
    return true;
}

// Hands a non-empty value to every logger whose threshold admits the entry.
template <typename Value>
void log_value(unit_test_log_impl& impl, Value const& value) {
    if (!impl.entry_admitted) return;
    // Index loop: a formatter call must not invalidate the walk.
    auto& data = impl.log_formatter_data;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!data[i].enabled || impl.entry_data.level < data[i].formatter->get_log_level()) continue;
        if (start_entry(impl, data[i])) data[i].formatter->log_entry_value(*data[i].stream, value);
    }
}

// A unit event first ends the entry in progress, then reaches every enabled
// logger that takes unit-scope events, with its stream format restored.
template <typename Event>
void for_unit_scope_loggers(unit_test_log_t& dispatcher, Event const& event) {
    if (s_log_impl().has_entry_in_progress()) dispatcher << log::end();
    for (auto& d : s_log_impl().log_formatter_data)
        if (d.enabled && d.formatter->get_log_level() <= log_unit_scope) {
            d.restore_stream();
            event(d);
        }
}

}  // namespace

unit_test_log_t& unit_test_log_t::instance() {
    static unit_test_log_t the_inst;
    return the_inst;
}

namespace {
unit_test_log_t& unit_test_log = unit_test_log_t::instance();
}

// ---------------------------------------------------------------------------
// Run events. Like entries, they are written with the stream format the logger
// saw when the stream was attached, whatever test code left on the stream.

void unit_test_log_t::test_start(counter_t test_cases_amount) {
    bool const build_info = runtime_config::get_or(runtime_config::vxrt_build_info, false);
    for (auto& d : s_log_impl().log_formatter_data) {
        if (!d.enabled || d.formatter->get_log_level() == log_nothing) continue;
        d.restore_stream();
        d.formatter->log_start(*d.stream, test_cases_amount);
        d.formatter->log_build_info(*d.stream, build_info);
        d.entry_in_progress = false;
    }
    framework::impl::passed_shortcut_entry_open(s_log_impl().has_entry_in_progress());
}

void unit_test_log_t::test_finish() {
    for (auto& d : s_log_impl().log_formatter_data) {
        if (!d.enabled || d.formatter->get_log_level() == log_nothing) continue;
        d.restore_stream();
        d.formatter->log_finish(*d.stream);
        d.stream->flush();
    }
}

void unit_test_log_t::test_aborted() {
    // A fixed line, not __LINE__: the XML log records this entry's file and
    // line, and that output must not change whenever this file is edited.
    (unit_test_log << log::begin(__FILE__, 205))(log_message) << const_string("Test is aborted");
}

void unit_test_log_t::test_unit_start(test_unit const& tu) {
    for_unit_scope_loggers(*this, [&](unit_test_log_data_helper_impl& d) {
        d.formatter->test_unit_start(*d.stream, tu);
    });
    // A run killed outright (SIGKILL) still leaves every case up to this one.
    if (tu.type == unit_type_case)
        for (auto& d : s_log_impl().log_formatter_data)
            if (d.enabled && d.formatter->get_log_level() != log_nothing) d.stream->flush();
}

void unit_test_log_t::test_unit_finish(test_unit const& tu, std::uint64_t elapsed) {
    s_checkpoint_epoch.fetch_add(1, std::memory_order_relaxed);
    for_unit_scope_loggers(*this, [&](unit_test_log_data_helper_impl& d) {
        d.formatter->test_unit_finish(*d.stream, tu, static_cast<unsigned long>(elapsed));
    });
}

void unit_test_log_t::test_unit_skipped(test_unit const& tu, const_string reason) {
    for_unit_scope_loggers(*this, [&](unit_test_log_data_helper_impl& d) {
        d.formatter->test_unit_skipped(*d.stream, tu, reason);
    });
}

void unit_test_log_t::test_unit_aborted(test_unit const& tu) {
    for_unit_scope_loggers(*this, [&](unit_test_log_data_helper_impl& d) {
        d.formatter->test_unit_aborted(*d.stream, tu);
    });
}

void unit_test_log_t::test_unit_timed_out(test_unit const& tu) {
    for_unit_scope_loggers(*this, [&](unit_test_log_data_helper_impl& d) {
        d.formatter->test_unit_timed_out(*d.stream, tu);
    });
}

void unit_test_log_t::exception_caught(execution_exception const& ex) {
    log_level const l = ex.code() <= execution_exception::cpp_exception_error ? log_cpp_exception
                        : ex.code() <= execution_exception::timeout_error     ? log_system_error
                                                                              : log_fatal_error;

    if (s_log_impl().has_entry_in_progress()) *this << log::end();

    for (auto& d : s_log_impl().log_formatter_data) {
        if (!d.enabled || l < d.formatter->get_log_level()) continue;
        d.restore_stream();
        d.formatter->log_exception_start(*d.stream, this_thread_checkpoint(), ex);
        write_context(d, l);
        d.formatter->log_exception_finish(*d.stream);
    }

    clear_entry_context();
}

// ---------------------------------------------------------------------------
// Entry protocol

void unit_test_log_t::set_checkpoint(const_string file, std::size_t line_num, const_string msg) {
    log_checkpoint_data& cp = this_thread_checkpoint();
    cp.file_name = file;
    cp.line_num = line_num;
    cp.message.assign(msg.begin(), msg.end());
}

char set_unix_slash(char in) { return in == '\\' ? '/' : in; }

unit_test_log_t& unit_test_log_t::operator<<(log::begin const& b) {
    unit_test_log_impl& impl = s_log_impl();
    if (impl.has_entry_in_progress()) *this << log::end();

    for (auto& d : impl.log_formatter_data)
        if (d.enabled) d.restore_stream();

    log_entry_data& entry = impl.entry_data;
    entry.clear();
    impl.pending_file_name = b.file_name;
    impl.file_name_pending = true;
    impl.entry_admitted = false;
    entry.line_num = b.line_num;
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::end const&) {
    unit_test_log_impl& impl = s_log_impl();
    if (impl.has_entry_in_progress()) {
        log_entry_context(impl.entry_data.level);
        for (auto& d : impl.log_formatter_data)
            if (d.enabled && d.entry_in_progress) d.formatter->log_entry_finish(*d.stream);
        for (auto& d : impl.log_formatter_data) d.entry_in_progress = false;
        framework::impl::passed_shortcut_entry_open(false);
    }
    framework::clear_context();
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log_level l) {
    unit_test_log_impl& impl = s_log_impl();
    impl.entry_data.level = l;
    impl.update_entry_admitted();
    return *this;
}

ut_detail::entry_value_collector unit_test_log_t::operator()(log_level l) {
    *this << l;
    return ut_detail::entry_value_collector();
}

bool unit_test_log_t::log_entry_start(output_format log_format) {
    unit_test_log_impl& impl = s_log_impl();
    unit_test_log_data_helper_impl* d = impl.find(log_format);
    return d && start_entry(impl, *d);
}

unit_test_log_t& unit_test_log_t::operator<<(const_string value) {
    if (!value.is_empty()) log_value(s_log_impl(), value);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(lazy_ostream const& value) {
    if (!value.empty()) log_value(s_log_impl(), value);
    return *this;
}

void unit_test_log_t::log_entry_context(log_level l) {
    for (auto& d : s_log_impl().log_formatter_data)
        if (d.enabled && d.entry_in_progress) write_context(d, l);
}

void unit_test_log_t::clear_entry_context() { framework::clear_context(); }

// ---------------------------------------------------------------------------
// Configuration

void unit_test_log_t::set_stream(std::ostream& str) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;
    for (auto& d : s_log_impl().log_formatter_data) d.set_stream(str);
}

void unit_test_log_t::set_stream(output_format log_format, std::ostream& str) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;
    if (auto* d = s_log_impl().find(log_format)) d->set_stream(str);
}

std::ostream* unit_test_log_t::get_stream(output_format log_format) const {
    auto* d = s_log_impl().find(log_format);
    return d ? d->stream : nullptr;
}

void unit_test_log_t::set_threshold_level(log_level lev) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress() || lev == log_invalid) return;
    for (auto& d : s_log_impl().log_formatter_data) d.set_level(lev);
}

void unit_test_log_t::set_threshold_level(output_format log_format, log_level lev) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress() || lev == log_invalid) return;
    if (auto* d = s_log_impl().find(log_format)) d->set_level(lev);
}

void unit_test_log_t::set_format(output_format log_format) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;
    for (auto& d : s_log_impl().log_formatter_data) d.enabled = d.format_id == log_format;
}

void unit_test_log_t::add_format(output_format log_format) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;
    if (auto* d = s_log_impl().find(log_format)) d->enabled = true;
}

unit_test_log_formatter* unit_test_log_t::get_formatter(output_format log_format) {
    auto* d = s_log_impl().find(log_format);
    return d ? d->formatter.get() : nullptr;
}

void unit_test_log_t::add_formatter(unit_test_log_formatter* the_formatter) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;
    auto& data = s_log_impl().log_formatter_data;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it->format_id == format_custom) {
            data.erase(it);
            break;
        }
    }
    if (the_formatter) data.emplace_back(the_formatter, format_custom, true);
}

void unit_test_log_t::set_formatter(unit_test_log_formatter* the_formatter) {
    config_change const change;
    if (s_log_impl().has_entry_in_progress()) return;

    log_level threshold = log_invalid;
    std::ostream* stream = nullptr;
    unit_test_log_data_helper_impl const* chosen = nullptr;
    for (auto const& d : s_log_impl().log_formatter_data) {
        if (!d.enabled) continue;
        if (!chosen || d.format_id < chosen->format_id || d.format_id == format_custom) chosen = &d;
    }
    if (chosen) {
        threshold = chosen->formatter->get_log_level();
        stream = chosen->stream;
    }

    if (!the_formatter) return;

    add_formatter(the_formatter);
    set_format(format_custom);
    set_threshold_level(format_custom, threshold);
    // With nothing enabled there is no stream to inherit: the new logger keeps its default one.
    if (stream) set_stream(format_custom, *stream);
}

// ---------------------------------------------------------------------------

namespace ut_detail {

bool log_allows_passed_shortcut(test_tools::tt_detail::passed_shortcut_state& s) {
    unit_test_log_impl& impl = s_log_impl();
    if (impl.has_entry_in_progress()) return false;
    unsigned n = 0;
    for (auto const& d : impl.log_formatter_data) {
        if (!d.enabled) continue;
        if (d.formatter->get_log_level() <= log_success) return false;
        if (n == test_tools::tt_detail::passed_shortcut_state::max_streams) return false;
        s.streams[n] = {static_cast<std::ios_base const*>(d.stream), d.saved_flags, d.saved_precision, d.saved_width};
        ++n;
    }
    s.stream_count = n;
    return true;
}

bool log_takes(log_level l) {
    if (l == log_nothing || l == log_invalid) return false;
    for (auto const& d : s_log_impl().log_formatter_data)
        if (d.enabled && l >= d.shown_level && l >= d.formatter->get_log_level()) return true;
    return false;
}

entry_value_collector::~entry_value_collector() {
    if (m_last) unit_test_log << log::end();
}

entry_value_collector entry_value_collector::operator<<(lazy_ostream const& v) {
    unit_test_log << v;
    return entry_value_collector(*this);
}

entry_value_collector entry_value_collector::operator<<(const_string v) {
    unit_test_log << v;
    return entry_value_collector(*this);
}

}  // namespace ut_detail

}  // namespace unit_test
}  // namespace vexil
