// Loggers and report sinks from the parameters: formats, levels and sinks
// checked and opened before any test runs, so a bad sink is a set-up error.
#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include "log/sink_access.hpp"
#include "log/file_sink.hpp"
#include "runtime/value_names.hpp"
#include "runtime/standard_streams.hpp"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using vexil::detail::standard_error;
using vexil::detail::standard_output;

namespace vexil {
namespace unit_test {

namespace {

unit_test_log_t& unit_test_log = unit_test_log_t::instance();

template <typename Table>
std::string choices(Table const& table) {
    std::string s;
    for (auto const& e : table) {
        if (!s.empty()) s += ", ";
        s += e.first;
    }
    return s;
}

std::vector<std::string> split(std::string const& text, char sep, bool keep_empty) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type pos = text.find(sep, start);
        std::string part = text.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        if (keep_empty || !part.empty()) parts.push_back(part);
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

// Splits one value of the combined logger parameter into logger specifications.
// A token starting with a path separator continues the previous one, so that a
// drive letter ("C:\dir\file") survives the split.
std::vector<std::string> logger_specifications(std::string const& value) {
    std::vector<std::string> specs;
    for (std::string& token : split(value, ':', false)) {
        if (!specs.empty() && (token[0] == '/' || token[0] == '\\'))
            specs.back() += ":" + token;
        else
            specs.push_back(std::move(token));
    }
    return specs;
}

// Set while a JUnit sink is set up: its file holds one whole document.
bool s_whole_document_sink = false;

struct whole_document_scope {
    explicit whole_document_scope(output_format format) { s_whole_document_sink = format == format_junit; }
    ~whole_document_scope() { s_whole_document_sink = false; }
    whole_document_scope(whole_document_scope const&) = delete;
    whole_document_scope& operator=(whole_document_scope const&) = delete;
};

// The format's logger writes to the named sink, and back to standard output
// when the sink is released.
void attach_sink(output_format format, const_string sink_name) {
    runtime_config::stream_holder& holder = framework::impl::log_sinks()[format];
    whole_document_scope const whole(format);
    holder.setup(sink_name, [format] { unit_test_log.set_stream(format, standard_output()); });
    unit_test_log.set_stream(format, holder.ref());
}

void setup_combined_loggers(std::vector<std::string> const& values) {
    bool first = true;
    for (std::string const& value : values) {
        for (std::string const& spec : logger_specifications(value)) {
            std::vector<std::string> fields = split(spec, ',', true);
            // A sink name cannot hold ',': "JUNIT,all,out,put.xml" would write to "out".
            if (fields.size() > 3)
                throw runtime::access_to_missing_argument()
                    << "Too many fields in the logger specification '" << spec
                    << "': expected format[,level[,sink]], and a sink name cannot hold ','";

            output_format format = format_invalid;
            for (auto const& f : runtime_config::log_format_names())
                if (fields[0] == f.first) format = f.second;
            if (format == format_invalid)
                throw runtime::access_to_missing_argument()
                    << "Unable to determine the logger type from '" << spec
                    << "'. Possible choices are: " << choices(runtime_config::log_format_names());

            if (first)
                unit_test_log.set_format(format);
            else
                unit_test_log.add_format(format);
            first = false;

            unit_test_log_formatter* formatter = unit_test_log.get_formatter(format);
            if (!formatter) throw framework::setup_error("Logger setup error");

            log_level level = formatter->get_log_level();
            if (fields.size() > 1 && !fields[1].empty()) {
                level = log_invalid;
                for (auto const& l : runtime_config::log_level_names())
                    if (fields[1] == l.first) level = l.second;
                if (level == log_invalid)
                    throw runtime::access_to_missing_argument()
                        << "Unable to determine the log level from '" << spec
                        << "'. Possible choices are: " << choices(runtime_config::log_level_names());
            }
            unit_test_log.set_threshold_level(format, level);

            if (fields.size() > 2 && !fields[2].empty())
                attach_sink(format, fields[2]);
            else
                attach_sink(format, formatter->get_default_stream_description());
        }
    }
    // Only separators (as VEXIL_TEST_LOGGER=:: gives): refused, as on the command line.
    if (first) throw runtime::access_to_missing_argument() << "The logger parameter names no logger";
}

void setup_single_logger() {
    using namespace runtime_config;
    unit_test_log.set_threshold_level(get<log_level>(vxrt_log_level));
    output_format const format = get<output_format>(vxrt_log_format);
    unit_test_log.set_format(format);

    stream_holder& holder = framework::impl::log_sinks()[format];
    whole_document_scope const whole(format);
    if (argument_store().has(vxrt_log_sink))
        holder.setup(get<std::string>(vxrt_log_sink), [] { unit_test_log.set_stream(standard_output()); });
    unit_test_log.set_stream(holder.ref());
}

}  // namespace

namespace ut_detail {

// The streams the log and report sinks other than self write to. While the
// loggers are set up the report sink keeps its default, to be replaced when
// its parameter is given: it is checked then.
template <typename F>
void for_each_other_sink(runtime_config::stream_holder const* self, bool report_settled, F const& f) {
    for (auto& entry : framework::impl::log_sinks())
        if (&entry.second != self) f(entry.second.ref());
    runtime_config::stream_holder& report = framework::impl::report_sink_holder();
    if (&report == self) return;
    if (report_settled || !runtime_config::argument_store().has(runtime_config::vxrt_report_sink)) f(report.ref());
}

std::string failed_file_sinks() {
    std::vector<std::ostream*> streams;
    for_each_other_sink(nullptr, true, [&streams](std::ostream& os) { streams.push_back(&os); });
    return failed_sinks(streams);
}

}  // namespace ut_detail

namespace runtime_config {

struct stream_holder::callback_cleaner {
    explicit callback_cleaner(ut_detail::callback<void()> const& cb) : clean_up_callback(cb) {}
    ~callback_cleaner() {
        if (clean_up_callback) clean_up_callback();
    }
    ut_detail::callback<void()> clean_up_callback;
    std::unique_ptr<std::ostream> file;
};

stream_holder::stream_holder() : m_stream(&standard_output()) {}

void stream_holder::drop_clean_up() noexcept {
    if (m_cleaner) m_cleaner->clean_up_callback = nullptr;
}

void stream_holder::setup(const_string stream_name, ut_detail::callback<void()> const& cleaner_callback) {
    if (stream_name.is_empty()) return;
    std::ostream const* const own_file = m_cleaner ? m_cleaner->file.get() : nullptr;

    if (stream_name == "stderr" || stream_name == "stdout") {
        std::ostream& standard = stream_name == "stderr" ? standard_error() : standard_output();
        ut_detail::check_apart_from_standard_stream(standard, own_file);
        m_stream = &standard;
        if (cleaner_callback)
            m_cleaner = std::make_shared<callback_cleaner>(cleaner_callback);
        else
            m_cleaner.reset();
        return;
    }

    // Opened first: a file that cannot be opened is a set-up error, and the
    // sink keeps what it had.
    std::unique_ptr<std::ostream> file = ut_detail::open_file_sink(stream_name.str(), s_whole_document_sink);
    bool const report_settled = this == &framework::impl::report_sink_holder();
    ut_detail::for_each_other_sink(this, report_settled, [&own_file](std::ostream& os) {
        ut_detail::check_apart_from_standard_stream(os, own_file);
    });
    ut_detail::sink_accepted(*file);
    auto cleaner = std::make_shared<callback_cleaner>(cleaner_callback);
    cleaner->file = std::move(file);
    m_stream = cleaner->file.get();
    m_cleaner = std::move(cleaner);
}

}  // namespace runtime_config

namespace framework {
namespace impl {

void setup_loggers() {
    try {
        runtime::arguments_store const& store = runtime_config::argument_store();
        if (store.has(runtime_config::vxrt_combined_logger) &&
            !store.get<std::vector<std::string>>(runtime_config::vxrt_combined_logger).empty())
            setup_combined_loggers(store.get<std::vector<std::string>>(runtime_config::vxrt_combined_logger));
        else
            setup_single_logger();
        // Where the test runner (Bazel) wants a JUnit document, unless the
        // configuration has a JUnit logger already.
        char const* const xml_output = std::getenv("XML_OUTPUT_FILE");
        if (xml_output && *xml_output && !framework::impl::log_sinks().count(format_junit)) {
            unit_test_log.add_format(format_junit);
            attach_sink(format_junit, xml_output);
        }
    } catch (runtime::init_error const& ex) {
        throw framework::setup_error(ex.msg);
    } catch (runtime::input_error const& ex) {
        standard_error() << ex.msg << "\n\n";
        throw framework::nothing_to_test(200);
    }
}

void shutdown_loggers_and_reports() {
    log_sinks().clear();
    report_sink_holder().setup("stderr");
}

}  // namespace impl
}  // namespace framework

}  // namespace unit_test
}  // namespace vexil
