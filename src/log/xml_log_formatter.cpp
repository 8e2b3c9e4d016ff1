// The XML log: one element per entry, written as the run goes.
#include <vexil/test/output/xml_log_formatter.hpp>

#include "log/xml_text.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/support/xml_escape.hpp>

#include "log/xml_attribute.hpp"

#include <ostream>

namespace vexil {
namespace unit_test {
namespace output {

namespace {

// Start and finish both take the tag from here, which keeps the two ends of an element matched.
const_string tu_type_name(test_unit const& tu) { return tu.type == unit_type_case ? "TestCase" : "TestSuite"; }

// The value goes out unescaped and under the stream's own format flags, so this suits plain
// numbers: attr("line", 12) gives a space, then line="12".
template <typename T>
struct attr_number {
    const_string name;
    T value;
};

template <typename T>
attr_number<T> attr(const_string n, T v) {
    return attr_number<T>{n, v};
}

template <typename T>
std::ostream& operator<<(std::ostream& os, attr_number<T> const& a) {
    return os << ' ' << a.name << "=\"" << a.value << '"';
}

// Writes a complete section in one call, so its byte count starts at zero and is dropped
// afterwards. Log entries can't use this, as their section stays open across calls.
void write_cdata(std::ostream& os, const_string text) {
    os << "<![CDATA[";
    std::size_t section_bytes = 0;
    utils::print_escaped_cdata(os, text, section_bytes);
    os << "]]>";
}

}  // namespace

void xml_log_formatter::log_start(std::ostream& ostr, counter_t) { ostr << "<TestLog>"; }

void xml_log_formatter::log_finish(std::ostream& ostr) { ostr << "</TestLog>"; }

void xml_log_formatter::log_build_info(std::ostream& ostr, bool log_build_info) {
    if (!log_build_info) return;
    // Build-time values are written as they are.
    ostr << "<BuildInfo"
         << " platform=\"" << build_info::platform() << '"' << " compiler=\"" << build_info::compiler() << '"'
         << " stl=\"" << build_info::stl() << '"' << " vexil=\"" << build_info::version() << '"' << "/>";
}

void xml_log_formatter::test_unit_start(std::ostream& ostr, test_unit const& tu) {
    ostr << '<' << tu_type_name(tu) << attr_value("name", tu.name);
    // A line number means nothing without its file, so both are left out together.
    if (!tu.file_name.is_empty()) ostr << attr_value("file", tu.file_name) << attr("line", tu.line_num);
    ostr << '>';
}

void xml_log_formatter::test_unit_finish(std::ostream& ostr, test_unit const& tu, unsigned long elapsed) {
    if (tu.type == unit_type_case) ostr << "<TestingTime>" << elapsed << "</TestingTime>";
    ostr << "</" << tu_type_name(tu) << '>';
}

// The element closes itself here: a test_unit_finish for the same unit would write an end tag with
// no start.
void xml_log_formatter::test_unit_skipped(std::ostream& ostr, test_unit const& tu, const_string reason) {
    ostr << '<' << tu_type_name(tu) << attr_value("name", tu.name) << attr_value("skipped", "yes")
         << attr_value("reason", reason) << "/>";
}

// Leaves the element open, so that context can still be nested in it until log_exception_finish.
void xml_log_formatter::log_exception_start(std::ostream& ostr, log_checkpoint_data const& checkpoint_data,
                                            execution_exception const& ex) {
    execution_exception::location const& loc = ex.where();
    ostr << "<Exception" << attr_value("file", loc.file_name) << attr("line", loc.line_num);
    if (!loc.function.is_empty()) ostr << attr_value("function", loc.function);
    ostr << '>';
    write_cdata(ostr, ex.what());

    // An empty file name stands for no checkpoint.
    if (!checkpoint_data.file_name.is_empty()) {
        ostr << "<LastCheckpoint" << attr_value("file", checkpoint_data.file_name)
             << attr("line", checkpoint_data.line_num) << '>';
        write_cdata(ostr, checkpoint_data.message);
        ostr << "</LastCheckpoint>";
    }
}

void xml_log_formatter::log_exception_finish(std::ostream& ostr) { ostr << "</Exception>"; }

// Opens the element and its CDATA section and leaves both open for the values that follow. The
// section ends at the first context or, without one, in log_entry_finish.
void xml_log_formatter::log_entry_start(std::ostream& ostr, log_entry_data const& entry_data, log_entry_types let) {
    // Indexed by the entry type, so the order must match the enumerators and the type must lie in
    // 0 to 4.
    static const_string const xml_tags[] = {"Info", "Message", "Warning", "Error", "FatalError"};
    current_tag = xml_tags[let];
    ostr << '<' << current_tag << attr_value("file", entry_data.file_name) << attr("line", entry_data.line_num)
         << "><![CDATA[";
    value_closed = false;
    // Counts across all values of this entry, since they share one section and its size limit.
    cdata_bytes = 0;
}

void xml_log_formatter::log_entry_value(std::ostream& ostr, const_string value) {
    // The count carries over to the next value: a]]>b written at count 0 leaves it at 5, even
    // though the section is split in between.
    utils::print_escaped_cdata(ostr, value, cdata_bytes);
}

void xml_log_formatter::log_entry_finish(std::ostream& ostr) {
    // A context may have ended the section already; a second end marker would be stray text that
    // XML forbids.
    if (!value_closed) {
        ostr << "]]>";
        value_closed = true;
    }
    ostr << "</" << current_tag << '>';
    current_tag.clear();
}

// Ends the value's section first, or the context elements would be read as literal text. Values
// must therefore all be written before this call.
void xml_log_formatter::entry_context_start(std::ostream& ostr, log_level) {
    if (!value_closed) {
        ostr << "]]>";
        value_closed = true;
    }
    ostr << "<Context>";
}

void xml_log_formatter::log_entry_context(std::ostream& ostr, log_level, const_string context_descr) {
    ostr << "<Frame>";
    write_cdata(ostr, context_descr);
    ostr << "</Frame>";
}

void xml_log_formatter::entry_context_finish(std::ostream& ostr, log_level) { ostr << "</Context>"; }

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
