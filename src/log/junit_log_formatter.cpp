// The JUnit log: collects every unit's entries during the run and writes the
// whole document when the run ends, under a temporary name renamed when it is
// complete.
#include <vexil/test/output/junit_log_formatter.hpp>

#include "log/configuration_epoch.hpp"
#include "log/framework_link.hpp"
#include "log/file_sink.hpp"
#include "log/xml_attribute.hpp"
#include "log/xml_text.hpp"
#include "runtime/parameter_access.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/support/xml_escape.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexil {
namespace unit_test {
namespace output {

namespace {

// Turns the log callbacks of a run into one JUnit XML document. During the run, test_unit_start
// and test_unit_finish keep a stack of ids in path_to_root, and m_current points at the log of the
// unit on top, or at runner_log when there is none; entries, values and context are appended
// there, and nothing goes to the stream. log_finish then picks a root among the logged units and
// walks its tree twice: junit_testcase_counter gathers the numbers for the testsuite tag,
// junit_result_helper writes the elements through a doc_writer. Both walks decide with
// written_as_skipped and pseudo_case_log, so tag and elements agree. Verdicts and durations come
// from results_collector, texts and skip reasons from the collected logs.
results_collector_t& results_collector = results_collector_t::instance();

using ut_detail::junit_log_helper;
using assertion_entry = junit_log_helper::assertion_entry;

// Names used as attribute values: '/' becomes '.', ' ' becomes '_'.
std::string normalize_name(const_string name) {
    // Works on a copy, so the unit's own name stays as it is: "net/http client" gives
    // "net.http_client".
    std::string s(name.begin(), name.end());
    for (char& c : s) {
        if (c == '/')
            c = '.';
        else if (c == ' ')
            c = '_';
    }
    return s;
}

// Names written into free text lose their line feeds.
std::string without_line_feeds(std::string s) {
    // These names sit inside one-line items such as "- test case: ..."; a line feed in a name
    // would split the item in two.
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// The decimal digits of n, most significant first; returns their count.
std::size_t decimal_digits(std::uint64_t n, char (&out)[24]) {
    // A 64-bit value has at most 20 digits, so 24 characters are enough. The result is not null
    // terminated: callers must use the returned count.
    char reversed[24];
    std::size_t count = 0;
    // The body runs before the test so that 0 still yields one digit, "0". For 507 the loop stores
    // 7, 0, 5, and the copy below turns them round.
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

// The document is composed line by line in a string and handed to the stream
// in one write per line: a stream insertion per fragment cost more than the
// rest of the document. Every end of line is still flushed.
class doc_writer {
public:
    // Whether numbers can skip the stream is decided once, here: only with the classic locale,
    // decimal base and no forced plus sign do bare digits equal what the stream would print. Later
    // changes to the stream's flags are not noticed.
    explicit doc_writer(std::ostream& os)
        : m_os(os),
          m_plain_numbers(os.getloc() == std::locale::classic() && (os.flags() & std::ios_base::basefield) ==
                                                                        std::ios_base::dec &&
                          !(os.flags() & std::ios_base::showpos)) {}
    // Text after the last end_line is still in m_line and reaches the stream only here. The
    // closing testsuite tag depends on it, so the stream must outlive the writer.
    ~doc_writer() { emit(); }
    doc_writer(doc_writer const&) = delete;
    doc_writer& operator=(doc_writer const&) = delete;

    // Appends as is, without escaping: meant for markup and text already fit for XML. Text from
    // tests goes through attr_value, escaped or cdata instead.
    doc_writer& operator<<(const_string text) {
        m_line.append(text.begin(), text.size());
        return *this;
    }
    doc_writer& operator<<(char const* text) { return *this << const_string(text); }
    doc_writer& operator<<(std::string const& text) { return *this << const_string(text); }
    doc_writer& operator<<(char c) {
        m_line += c;
        return *this;
    }
    // Counters as the stream would format them.
    doc_writer& operator<<(counter_t n) {
        if (m_plain_numbers) {
            char digits[24];
            // Both arguments are evaluated before append reads the buffer, so digits is filled by
            // the time it is copied.
            m_line.append(digits, decimal_digits(n, digits));
        } else {
            std::ostringstream o;
            // Takes over the flags, fill and locale of the real stream, so that a grouping locale,
            // for instance, shows in the counters too.
            o.copyfmt(m_os);
            o << n;
            m_line += o.str();
        }
        return *this;
    }
    doc_writer& operator<<(attr_value const& a) {
        append_attribute(m_line, a);
        return *this;
    }
    void escaped(const_string text) { utils::append_escaped(m_line, text); }
    // Opens a CDATA section; cdata continues the one opened last.
    void open_cdata() {
        m_line += "<![CDATA[";
        m_cdata_bytes = 0;
    }
    // The byte count lives in the writer, not in the call: a section written in several pieces
    // shares one count, and open_cdata sets it back to 0 for the next section.
    void cdata(const_string text) { utils::append_escaped_cdata(m_line, text, m_cdata_bytes); }

    // A newline and a flush.
    void end_line() {
        m_line += '\n';
        emit();
        m_os.flush();
    }
    // Hands over what is composed so far, without flushing.
    void emit() {
        // With nothing composed the stream is not touched, so the destructor adds nothing after a
        // final end_line.
        if (m_line.empty()) return;
        m_os.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
        m_line.clear();
    }

private:
    std::ostream& m_os;
    std::string m_line;
    bool m_plain_numbers;
    // Count for the CDATA section opened last, passed to each append_escaped_cdata call until the
    // next open_cdata.
    std::size_t m_cdata_bytes = 0;
};

// An element that is written only when it receives some non-empty text.
class conditional_cdata_helper {
public:
    conditional_cdata_helper(doc_writer& out, const_string element) : m_out(out), m_element(element), m_open(false) {}
    // The closing tags are written by the destructor, so the scope of the object decides where the
    // element ends. Whatever must follow the element has to be written after that scope closes.
    ~conditional_cdata_helper() {
        if (!m_open) return;
        m_out << "]]>" << "</" << m_element << '>';
        m_out.end_line();
    }
    void operator()(const_string text) {
        // Empty text must not open the element, or a case without output would get an empty one.
        if (text.is_empty()) return;
        if (!m_open) {
            m_out << '<' << m_element << '>';
            m_out.open_cdata();
            m_open = true;
        }
        m_out.cdata(text);
    }

private:
    doc_writer& m_out;
    const_string m_element;
    bool m_open;
};

}  // namespace

// Formats microseconds as seconds using integers only, so the result depends on no locale. 1500
// has four digits, so the whole part is 0 and the fraction is padded to 001500, giving "0.0015".
// 1234567 is first rounded to 1234570 and gives "1.23457".
std::string junit_time(std::uint64_t us) {
    if (us == 0) return "0";
    char digits[24];
    std::size_t n = decimal_digits(us, digits);
    // Round to six significant digits, as the default stream formatting would.
    if (n > 6) {
        // p is the weight of the sixth digit: 10 for seven digits, 100 for eight. Adding p / 2 and
        // cutting to a multiple of p rounds half up.
        std::uint64_t p = 1;
        for (std::size_t i = 6; i < n; ++i) p *= 10;
        // Near the top of the range the addition would wrap round to a tiny time; there the value
        // is only cut down.
        if (us <= UINT64_MAX - p / 2) us += p / 2;
        us = us / p * p;
        // The digits are made anew because rounding can carry into a longer number: 9999995
        // becomes 10000000, eight digits instead of seven, and prints as "10".
        n = decimal_digits(us, digits);
    }
    // Seconds are the digits before the last six (or 0); the last six, zero
    // padded on the left, are the fraction, written without trailing zeros.
    char out[32];
    std::size_t length = 0;
    if (n > 6) {
        // Writes n - 6 digits; the condition is put as i + 6 < n so that nothing unsigned is
        // subtracted.
        for (std::size_t i = 0; i + 6 < n; ++i) out[length++] = digits[i];
    } else {
        out[length++] = '0';
    }
    char frac[6];
    // Aligns the digits to the right in six places. With n = 4 the first two places get '0' and
    // the third takes digits[0]; with n = 7 the first place takes digits[1], as digits[0] is the
    // whole second.
    for (std::size_t i = 0; i < 6; ++i) frac[i] = (n + i >= 6) ? digits[n + i - 6] : '0';
    std::size_t frac_length = 6;
    while (frac_length != 0 && frac[frac_length - 1] == '0') --frac_length;
    // For whole seconds no fraction digits remain, and the point is left out as well.
    if (frac_length != 0) {
        out[length++] = '.';
        for (std::size_t i = 0; i < frac_length; ++i) out[length++] = frac[i];
    }
    return std::string(out, length);
}

// ---------------------------------------------------------------------------
// Collection

junit_log_helper& junit_log_formatter::current_log() { return *m_current; }

// Points m_current at the log of the innermost unit in progress. Without such a unit, or when it
// has no log, entries go to runner_log, so m_current is never null after this call.
void junit_log_formatter::refresh_current_log() {
    m_current = &runner_log;
    if (path_to_root.empty()) return;
    auto it = unit_logs.find(path_to_root.back());
    if (it != unit_logs.end()) m_current = &it->second;
}

void junit_log_formatter::log_start(std::ostream&, counter_t) {
    unit_logs.clear();
    path_to_root.clear();
    runner_log.clear();
    // Clearing unit_logs destroyed the logs m_current may have pointed into, so it has to be set
    // again before the next entry arrives.
    refresh_current_log();
}

void junit_log_formatter::log_build_info(std::ostream&, bool log_build_info) { display_build_info = log_build_info; }

void junit_log_formatter::test_unit_start(std::ostream&, test_unit const& tu) {
    path_to_root.push_back(tu.id);
    // emplace keeps a log that already exists for this id, with its entries, instead of replacing
    // it. The pointer stays good while other units are added, since inserting into a map does not
    // move its elements.
    m_current = &unit_logs.emplace(tu.id, junit_log_helper()).first->second;
}

void junit_log_formatter::test_unit_finish(std::ostream&, test_unit const&, unsigned long) {
    // A finish without a matching start is ignored; popping an empty stack would be undefined.
    if (path_to_root.empty()) return;
    path_to_root.pop_back();
    refresh_current_log();
}

void junit_log_formatter::test_unit_skipped(std::ostream&, test_unit const& tu, const_string reason) {
    // operator[] creates the log when the unit never started. Having a log does not make a unit
    // count as run: written_as_skipped also asks the results, and build_skipping_chain reads the
    // reason stored here.
    unit_logs[tu.id].skip_reason.assign(reason.begin(), reason.end());
    // A unit in progress may only now have got its log.
    if (m_current == &runner_log) refresh_current_log();
}

void junit_log_formatter::test_unit_aborted(std::ostream&, test_unit const&) {}

void junit_log_formatter::test_unit_timed_out(std::ostream&, test_unit const& tu) {
    // Only suites get an entry here. Being an error and not information, it is enough for
    // pseudo_case_log to give the suite whose log holds it a testcase of its own.
    if (tu.type != unit_type_suite) return;
    current_log().entries.emplace_back("test-suite time out", "execution timeout",
                                       "the current suite exceeded the allocated execution time",
                                       assertion_entry::kind_error);
}

void junit_log_formatter::log_exception_start(std::ostream&, log_checkpoint_data const& checkpoint_data,
                                              execution_exception const& ex) {
    // Makes the context callbacks that follow use the exception layout, "CONTEXT:" with unindented
    // frames, instead of the one for assertions.
    last_was_assertion = false;

    char const* type;
    switch (ex.code()) {
    case execution_exception::user_error: type = "user, assert() or CRT error"; break;
    case execution_exception::cpp_exception_error: type = "uncaught exception"; break;
    case execution_exception::system_error: type = "system error"; break;
    case execution_exception::timeout_error: type = "execution timeout"; break;
    case execution_exception::user_fatal_error: type = "user fatal error"; break;
    case execution_exception::system_fatal_error: type = "system fatal error"; break;
    default: type = "no error"; break;
    }

    execution_exception::location const& loc = ex.where();
    std::ostringstream o;
    o << "UNCAUGHT EXCEPTION:" << '\n';
    if (!loc.function.is_empty()) o << "- function: \"" << loc.function << '"' << '\n';
    o << "- file: " << file_basename(loc.file_name) << '\n' << "- line: " << loc.line_num << '\n' << '\n';
    o << "\nEXCEPTION STACK TRACE: --------------\n" << ex.what() << "\n-------------------------------------";
    // A checkpoint without a file name means none was recorded, and the block is left out.
    if (!checkpoint_data.file_name.is_empty()) {
        o << '\n' << '\n' << "Last checkpoint:" << '\n'
          << "- message: \"" << checkpoint_data.message << '"' << '\n'
          << "- file: " << file_basename(checkpoint_data.file_name) << '\n'
          << "- line: " << checkpoint_data.line_num << '\n';
    }

    current_log().entries.emplace_back("unexpected exception", type, o.str(), assertion_entry::kind_error);
}

void junit_log_formatter::log_exception_finish(std::ostream&) {}

// Opens an entry in the current log; values and context are later appended to the last entry of
// that log. An entry below the level is not created but sets ignore_values, so that its values and
// context are dropped too instead of landing on the entry before it.
void junit_log_formatter::log_entry_start(std::ostream&, log_entry_data const& entry_data, log_entry_types let) {
    junit_log_helper& log = current_log();
    // Cleared first, so that a flag left by an earlier entry cannot swallow this one.
    log.ignore_values = false;
    last_was_assertion = true;

    // A label marks the entry as information. Errors and fatal errors leave it null and set no
    // ignore flag, so they are recorded at every level and become failure elements.
    char const* label = nullptr;
    switch (let) {
    case entry_info:
        if (internal_level > log_success) log.ignore_values = true;
        label = "INFO:";
        break;
    case entry_message:
        if (internal_level > log_message) log.ignore_values = true;
        label = "MESSAGE:";
        break;
    case entry_warning:
        if (internal_level > log_warning) log.ignore_values = true;
        label = "WARNING:";
        break;
    case entry_error:
    case entry_fatal_error: break;
    }
    if (log.ignore_values) return;

    // Built directly into the string: a string stream per entry costs more
    // than the whole entry once many cases log.
    const_string const file = file_basename(entry_data.file_name);
    std::string o;
    o.reserve(64 + file.size());
    o += label ? label : "ASSERTION FAILURE:";
    o += "\n- file   : ";
    o.append(file.begin(), file.end());
    o += "\n- line   : ";
    if (std::locale() == std::locale::classic()) {
        o += std::to_string(entry_data.line_num);
    } else {
        std::ostringstream line;  // the global locale's digits, as a stream would write them
        line << entry_data.line_num;
        o += line.str();
    }
    o += "\n- message: ";

    if (label)
        log.entries.emplace_back("info", "message", std::move(o), assertion_entry::kind_info);
    else
        log.entries.emplace_back("failure", let == entry_error ? "assertion error" : "fatal error", std::move(o),
                                 assertion_entry::kind_failure);
}

void junit_log_formatter::log_entry_value(std::ostream&, const_string value) {
    junit_log_helper& log = current_log();
    // Without an entry, back() would be undefined; a value that arrives then is dropped.
    if (log.ignore_values || log.entries.empty()) return;
    log.entries.back().output.append(value.begin(), value.end());
}

void junit_log_formatter::log_entry_finish(std::ostream&) {
    junit_log_helper& log = current_log();
    // The blank line sets this entry off from the next one, since several information entries can
    // share one system-out section.
    if (!log.ignore_values && !log.entries.empty()) log.entries.back().output += "\n\n";
    // Must be reset even for a dropped entry: log_exception_start does not touch the flag, and a
    // stale one would lose the context of an exception.
    log.ignore_values = false;
}

void junit_log_formatter::entry_context_start(std::ostream&, log_level) {
    junit_log_helper& log = current_log();
    if (log.ignore_values || log.entries.empty()) return;
    // The heading matches the frames log_entry_context writes: an assertion gets "- context:" with
    // lines such as "  - 'frame'", an exception gets "CONTEXT:" with "- 'frame'".
    log.entries.back().output += last_was_assertion ? "\n- context:\n" : "\n\nCONTEXT:\n";
}

void junit_log_formatter::log_entry_context(std::ostream&, log_level, const_string context_descr) {
    junit_log_helper& log = current_log();
    if (log.ignore_values || log.entries.empty()) return;
    std::string& out = log.entries.back().output;
    out += last_was_assertion ? "  - '" : "- '";
    out.append(context_descr.begin(), context_descr.end());
    out += "'\n";
}

void junit_log_formatter::entry_context_finish(std::ostream&, log_level) {}

void junit_log_formatter::set_log_level(log_level l) {
    // The level kept is never above log_error, so asking for less than errors still leaves the
    // document its failures.
    if (l == log_unit_scope)
        internal_level = log_success;
    else if (l > log_error)
        internal_level = log_error;
    else
        internal_level = l;
    // A passed assertion may now have to be logged.
    unit_test::ut_detail::configuration_changed();
}

std::string junit_log_formatter::get_default_stream_description() const {
    std::string name = framework::master_test_suite().name;
    for (char& c : name)
        if (c == ' ' || c == '"' || c == '/' || c == '\\' || c == ':') c = '_';

    // Claimed, not just probed: an exclusive create, so that processes started
    // together (ctest -j) never pick the same name. Past _99 the numbering goes
    // on instead of overwriting. A name that fails for another reason is
    // returned as it is, for the sink to report.
    // The document is written under its temporary name, so that name is what
    // is claimed; a name already taken by a document is skipped as well.
    auto claim = [](std::string const& file) {
        struct stat st;
        // A finished document has this name, whichever run wrote it.
        if (::stat(file.c_str(), &st) == 0) return false;
        std::string const part = file + unit_test::ut_detail::part_suffix;
        // The empty file stays behind after the close and is the claim itself. open_file_sink
        // later opens the same name without O_EXCL and truncates it, so the claim does not get in
        // its way.
        int const fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only EEXIST means that someone else holds the name. With a missing directory, say, every
        // candidate would fail alike, so the first one is accepted at once and the loop below does
        // not run.
        if (fd < 0) return errno != EEXIST;
        ::close(fd);
        // A process that held the name may have completed its document in
        // between: the name is its own then.
        if (::stat(file.c_str(), &st) == 0) {
            ::unlink(part.c_str());
            // The claim was removed just above, so a rejected candidate leaves no temporary file
            // behind.
            return false;
        }
        return true;
    };

    // For a suite named "My tests" the candidates are My_tests.xml, My_tests_0.xml, My_tests_1.xml
    // and so on; the first one claimed is used.
    std::string const plain = name + ".xml";
    if (claim(plain)) return plain;
    for (unsigned i = 0; i < 1000000u; ++i) {
        std::string candidate = name + "_" + std::to_string(i) + ".xml";
        if (claim(candidate)) return candidate;
    }
    return plain;
}

// ---------------------------------------------------------------------------
// Document writer

// Which units become testcase elements, and which of them hold <skipped/>:
// the writer's own decisions, also used to count them for the testsuite tag.
bool written_as_skipped(test_case const& tc, std::map<test_unit_id, junit_log_helper> const& unit_logs) {
    // No log means the unit was neither started nor reported as skipped, for instance because its
    // whole suite was disabled. The log is looked up first, so the results are asked only for
    // units that have one.
    return unit_logs.find(tc.id) == unit_logs.end() || results_collector.results(tc.id).skipped();
}

// A suite is a pseudo test case only when its own set-up or tear-down left something beyond information.
junit_log_helper const* pseudo_case_log(test_suite const& ts,
                                        std::map<test_unit_id, junit_log_helper> const& unit_logs) {
    // A skipped suite gets no testcase of its own, which is why the writer can pass false for
    // skipped when it writes a pseudo case.
    if (results_collector.results(ts.id).skipped()) return nullptr;
    auto const it = unit_logs.find(ts.id);
    if (it == unit_logs.end()) return nullptr;
    // One failure or error is enough, and the whole log is returned then, information included.
    // The pointer leads into unit_logs and holds as long as that map is unchanged.
    for (auto const& e : it->second.entries)
        if (e.kind != assertion_entry::kind_info) return &it->second;
    return nullptr;
}

// Counts the testcase elements of the document before it is written.
class junit_testcase_counter : public test_tree_visitor {
public:
    // The tests and skipped attributes come before the elements they count, hence a separate walk.
    // Its conditions must stay the same as those in junit_result_helper's visit and
    // test_suite_start, or the tag will contradict the document.
    explicit junit_testcase_counter(std::map<test_unit_id, junit_log_helper> const& unit_logs)
        : m_unit_logs(unit_logs) {}

    void visit(test_case const& tc) override {
        if (framework::impl::in_other_shard(tc.id)) return;
        ++tests;
        if (written_as_skipped(tc, m_unit_logs)) ++skipped;
    }
    bool test_suite_start(test_suite const& ts) override {
        // A pseudo case adds to tests only, never to skipped. Returning true lets the walk go on
        // into the suite's children.
        if (pseudo_case_log(ts, m_unit_logs)) ++tests;
        return true;
    }
    using test_tree_visitor::visit;

    counter_t tests = 0;
    counter_t skipped = 0;

private:
    std::map<test_unit_id, junit_log_helper> const& m_unit_logs;
};

class junit_result_helper : public test_tree_visitor {
public:
    // Keeps references to the root and the logs, so the formatter's logs must not change or go
    // away while the helper exists.
    junit_result_helper(std::ostream& stream, test_unit const& root,
                        std::map<test_unit_id, junit_log_helper> const& unit_logs, junit_log_helper const& runner_log,
                        bool display_build_info)
        : m_out(stream),
          m_root(root),
          m_unit_logs(unit_logs),
          m_runner_log(runner_log),
          m_next_id(0),
          m_display_build_info(display_build_info) {}

    void visit(test_case const& tc) override {
        // Another shard's case is that shard's to report.
        if (framework::impl::in_other_shard(tc.id)) return;
        test_results const& r = results_collector.results(tc.id);
        auto it = m_unit_logs.find(tc.id);
        // A case without a log is passed an empty one and comes out as skipped. The conditional
        // yields a temporary in either case, which lives until the call returns.
        output_detailed_logs(it != m_unit_logs.end() ? it->second : junit_log_helper(), tc,
                             written_as_skipped(tc, m_unit_logs), &r);
    }

    bool test_suite_start(test_suite const& ts) override {
        test_results const& r = results_collector.results(ts.id);
        if (&ts == &m_root) {
            // The counts are those of the testcase elements written below.
            junit_testcase_counter counter(m_unit_logs);
            // Starts at the same unit and with the same last argument as the traversal in
            // write_document, so that both walks cover the same units.
            traverse_test_tree(ts.id, counter, true);
            // Aborted cases are reported as errors and therefore taken out of the failures, to
            // which time-outs are added. With 5 failed cases, 2 aborted, 1 timed-out case and no
            // timed-out suite, errors is 2 and failures is 5 + 0 + 1 - 2 = 4.
            m_out << "<testsuite"
                     << " tests=\"" << counter.tests << '"'
                     << " skipped=\"" << counter.skipped << '"'
                     << " errors=\"" << r.test_cases_aborted << '"'
                     << " failures=\""
                     << (r.test_cases_failed + r.test_suites_timed_out + r.test_cases_timed_out - r.test_cases_aborted)
                     << '"'
                     << " id=\"" << m_next_id++ << '"' << attr_value("name", normalize_name(ts.name))
                     << " time=\"" << junit_time(r.duration_microseconds) << '"' << '>';
            m_out.end_line();

            // A shuffled run's order can be replayed from its document.
            unsigned const seed = runtime_config::shuffle_seed();
            // The properties element appears when it has something to hold: build information on
            // request, or a seed. A seed of 0 writes no property.
            if (m_display_build_info || seed != 0) {
                m_out << "<properties>";
                m_out.end_line();
                if (m_display_build_info) {
                    write_property("platform", build_info::platform());
                    write_property("compiler", build_info::compiler());
                    write_property("stl", build_info::stl());
                    write_property("vexil", build_info::version());
                }
                if (seed != 0) write_property("random_seed", std::to_string(seed));
                m_out << "</properties>";
                m_out.end_line();
            }
        }

        // Comes after the root's opening tag and properties and before the suite's children, so a
        // suite's own testcase precedes those of its cases.
        if (junit_log_helper const* log = pseudo_case_log(ts, m_unit_logs)) output_detailed_logs(*log, ts, false, &r);
        return true;
    }

    void test_suite_finish(test_suite const& ts) override {
        // Only the root has an element to close: nested suites are flattened, and their place in
        // the tree survives only in the classname of the cases.
        if (&ts != &m_root) return;
        {
            // The inner block ends the helper's life, which writes the closing system-out tag
            // before the testsuite tag below. runner_log holds what was logged outside the units.
            conditional_cdata_helper system_out(m_out, "system-out");
            for (auto const& e : m_runner_log.entries)
                if (e.kind == assertion_entry::kind_info) system_out(e.output);
        }
        // No end_line follows, so this tag waits in m_out until the helper is destroyed.
        m_out << "</testsuite>";
    }

    using test_tree_visitor::visit;

private:
    void write_property(const_string key, std::string const& value) {
        // The key is written without escaping and must be a plain literal, as it is at the calls
        // above; only the value is escaped.
        m_out << "<property name=\"" << key << '"' << " value" << "=\"";
        m_out.escaped(value);
        m_out << '"' << " />";
        m_out.end_line();
    }

    // Joins the names of the enclosing suites, without the root, by walking up and putting each
    // name in front. A case in http, inside net, under the root goes from "http." to "net.http."
    // and ends as "net.http" once the last dot is dropped. A direct child of the root gets an
    // empty string, and the header then has no classname.
    std::string get_class_name(test_unit const& tu) const {
        std::string class_name;
        test_unit_id id = tu.parent_id;
        while (id != invalid_test_unit_id && id != m_root.id) {
            test_unit const& u = framework::get(id, unit_type_any);
            class_name = normalize_name(u.name) + "." + class_name;
            id = u.parent_id;
        }
        if (!class_name.empty() && class_name.back() == '.') class_name.pop_back();
        return class_name;
    }

    void write_testcase_header(test_unit const& tu, test_results const* r, counter_t assertions) {
        std::string name;
        std::string class_name;
        if (&tu == &m_root) {
            name = "vexil_test";
        } else {
            class_name = get_class_name(tu);
            name = normalize_name(tu.name);
        }
        // Keeps a suite's pseudo case apart from real cases of the same name. For a root suite the
        // name becomes "vexil_test-setup-teardown", or ends in "-timed-execution" when it timed
        // out.
        if (tu.type == unit_type_suite) name += (r && r->timed_out()) ? "-timed-execution" : "-setup-teardown";

        m_out << "<testcase assertions" << "=\"" << assertions << '"';
        if (!class_name.empty()) m_out << attr_value("classname", class_name);
        m_out << attr_value("name", name) << " time=\"" << junit_time(r ? r->duration_microseconds : 0) << '"'
              << '>';
        m_out.end_line();
    }

    // Writes failures and errors only; information entries of the same log are written to
    // system-out by write_testcase_system_out.
    void add_log_entry(assertion_entry const& e) {
        char const* element;
        if (e.kind == assertion_entry::kind_failure)
            element = "failure";
        else if (e.kind == assertion_entry::kind_error)
            element = "error";
        else
            return;
        m_out << '<' << element << attr_value("message", e.attr_message) << attr_value("type", e.attr_type) << '>';
        if (!e.output.empty()) {
            // A line feed cannot be part of "]]>": escaping it apart from the text changes nothing.
            m_out.open_cdata();
            m_out.cdata("\n");
            m_out.cdata(e.output);
            m_out << "]]>";
        }
        // Stays in the writer's line until the next end_line, so several entries of one case may
        // be handed over together.
        m_out << "</" << element << '>';
    }

    // Explains a skip by climbing from the unit to the nearest one with a log, where the reason is
    // kept. If case c has no log and its suite s was reported as skipped, the lines are the
    // headline, c, s and the reason of s.
    std::vector<std::string> build_skipping_chain(test_unit const& tu) const {
        std::vector<std::string> chain;
        test_unit const* cur = &tu;
        // The root is never listed, but when the climb ends there its log is still used for the
        // reason.
        while (cur && cur != &m_root) {
            chain.push_back("- disabled test unit: '" + without_line_feeds(cur->full_name()) + "'\n");
            // Tested after the unit is added, so that the one holding the reason is listed as
            // well.
            if (m_unit_logs.count(cur->id)) break;
            cur = cur->parent_id == invalid_test_unit_id ? nullptr : &framework::get(cur->parent_id, unit_type_any);
        }
        if (cur) {
            auto it = m_unit_logs.find(cur->id);
            if (it != m_unit_logs.end()) {
                chain.push_back("- reason: '" + it->second.skip_reason + "'");
                // The headline goes in front last, because only now is it known that there is a
                // log to take a reason from.
                chain.insert(chain.begin(), "Test case disabled because of the following chain of decision:\n");
            }
        }
        return chain;
    }

    void write_testcase_system_out(junit_log_helper const& log, test_unit const& tu, bool skipped) {
        // Closes its element on return, so system-out is complete before write_testcase_system_err
        // starts. Without a chain or information entries nothing is written.
        conditional_cdata_helper system_out(m_out, "system-out");
        if (skipped)
            for (auto const& line : build_skipping_chain(tu)) system_out(line);
        for (auto const& e : log.entries)
            if (e.kind == assertion_entry::kind_info) system_out(e.output);
    }

    void write_testcase_system_err(test_unit const& tu, test_results const* r) {
        // Only units that neither passed nor were skipped get a system-err section.
        if (!r || r->skipped() || r->passed()) return;
        std::ostringstream o;
        o << "Failures detected in:" << "\n";
        if (&tu == &m_root) {
            o << " vexil.test global setup/teardown" << "\n";
        } else if (tu.type == unit_type_suite) {
            o << "- test suite: " << without_line_feeds(tu.full_name()) << "\n";
        } else {
            o << "- test case: " << without_line_feeds(tu.full_name());
            if (!tu.description.empty()) o << " '" << tu.description << "'";
            o << "\n"
              << "- file: " << file_basename(tu.file_name) << "\n"
              << "- line: " << tu.line_num << "\n";
        }
        conditional_cdata_helper system_err(m_out, "system-err");
        system_err(o.str());
    }

    void output_detailed_logs(junit_log_helper const& log, test_unit const& tu, bool skipped, test_results const* r) {
        counter_t assertions = 0;
        // For a suite the results cover its cases too, so its own failures and errors are counted
        // from the log; a case takes its passed and failed assertions from the results.
        if (tu.type == unit_type_suite) {
            for (auto const& e : log.entries)
                if (e.kind != assertion_entry::kind_info) ++assertions;
        } else {
            assertions = r ? r->assertions_passed + r->assertions_failed : 0;
        }

        write_testcase_header(tu, r, assertions);
        // A skipped case shows no failure or error elements even if its log has some; its
        // information entries still reach system-out.
        if (skipped) {
            m_out << "<skipped/>";
            m_out.end_line();
        } else {
            for (auto const& e : log.entries) add_log_entry(e);
        }
        write_testcase_system_out(log, tu, skipped);
        write_testcase_system_err(tu, r);
        m_out << "</testcase>";
        m_out.end_line();
    }

    doc_writer m_out;
    test_unit const& m_root;
    std::map<test_unit_id, junit_log_helper> const& m_unit_logs;
    junit_log_helper const& m_runner_log;
    counter_t m_next_id;
    bool m_display_build_info;
};

void junit_log_formatter::log_finish(std::ostream& ostr) {
    // Has to return before document_complete runs: the helper in write_document hands over the end
    // of the document only when it is destroyed, and completing the sink renames its file.
    write_document(ostr);
    // Only now does the file take its name: a consumer sees a whole document or none.
    unit_test::ut_detail::document_complete(ostr);
}

void junit_log_formatter::write_document(std::ostream& ostr) {
    // Written straight to the stream. That is in order only because no doc_writer exists yet that
    // could hold back earlier text.
    ostr << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << std::endl;

    // No unit was started or skipped, so there is no root to start from. A fixed document with one
    // error is written, so that an empty run does not read as a success.
    if (unit_logs.empty()) {
        ostr << "<testsuites errors=\"1\">"
             // tests and failures are required by the JUnit schema.
             << "<testsuite tests=\"1\" errors=\"1\" failures=\"0\" name=\"vexil-test-framework\">"
             << "<testcase assertions=\"1\" name=\"test-setup\">"
             << "<system-out>Incorrect setup: no test case executed</system-out>"
             << "</testcase></testsuite></testsuites>";
        return;
    }

    // The outermost unit that the log saw, starting from the smallest id.
    test_unit const* root = &framework::get(unit_logs.begin()->first, unit_type_any);
    // Climbs only while the parent has a log as well, so the root chosen has one itself. If 7 has
    // the smallest id, its parent 3 cannot have a log, and 7 is the root at once.
    while (root->parent_id != invalid_test_unit_id && unit_logs.count(root->parent_id))
        root = &framework::get(root->parent_id, unit_type_any);

    junit_result_helper helper(ostr, *root, unit_logs, runner_log, display_build_info);
    traverse_test_tree(root->id, helper, true);
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
