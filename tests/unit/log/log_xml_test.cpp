// The XML log formatter, operation by operation, and through the dispatcher.
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output/xml_log_formatter.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/support/xml_escape.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

using namespace vexil;
using namespace vexil::unit_test;
using vexil::unit_test::output::xml_log_formatter;

namespace {

using fmt = unit_test_log_formatter;

// Body for the test cases below. They are never run, as the formatter just prints their name, file
// and line.
void noop() {}

// Fills in the file and line, the parts of an entry that the expected XML shows.
log_entry_data entry_at(char const* file, std::size_t line) {
    log_entry_data d;
    d.file_name = file;
    d.line_num = line;
    return d;
}

// A "]]>" inside the text would end a CDATA section early, so it is cut between "]]" and ">":
// close the section, open a new one, go on with ">". That turns "]]>" into "]]]]><![CDATA[>".
// Malformed UTF-8 gives one replacement character per bad byte, for example two for \xC0\xAF and
// three for the surrogate \xED\xA0\x80.
TEST(XmlEscaping, EntitiesAndCdataSplitting) {
    struct row {
        char const* in;
        char const* escaped;
        // The expected text is the inside of the section, without the outer markers. A null
        // pointer means the row checks print_escaped alone.
        char const* cdata;
    } const table[] = {
        {"plain", "plain", "plain"},
        {"a<b>&'\"c", "a&lt;b&gt;&amp;&apos;&quot;c", "a<b>&'\"c"},
        {"]]>", "]]&gt;", "]]]]><![CDATA[>"},
        {"x]]>y]]>z", "x]]&gt;y]]&gt;z", "x]]]]><![CDATA[>y]]]]><![CDATA[>z"},
        {"]]]>", "]]]&gt;", "]]]]]><![CDATA[>"},
        {"]]", "]]", "]]"},
        {"", "", ""},
        // What XML cannot hold becomes U+FFFD; well-formed UTF-8 passes unchanged.
        {"a\x01" "b\x1b[0m", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD[0m", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD[0m"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin1 \xE4<", "latin1 \xEF\xBF\xBD&lt;", "latin1 \xEF\xBF\xBD<"},
        {"\xC0\xAF \xED\xA0\x80 \xEF\xBF\xBE \xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD", nullptr},
        {"\x02]]>\x03", "\xEF\xBF\xBD]]&gt;\xEF\xBF\xBD", "\xEF\xBF\xBD]]]]><![CDATA[>\xEF\xBF\xBD"},
    };
    for (auto const& r : table) {
        std::ostringstream e, c;
        utils::print_escaped(e, r.in);
        utils::print_escaped_cdata(c, r.in);
        EXPECT_EQ(e.str(), r.escaped) << r.in;
        if (r.cdata) {
            EXPECT_EQ(c.str(), r.cdata) << r.in;
        }
    }
    // Long printable runs are scanned several bytes at a time: a byte to replace,
    // a space (the lowest printable byte) or a multi-byte character must be seen
    // at every offset of such a run.
    std::string const run(24, 'x');
    // The probes sit on the borders: \x1f is just below the space, \x7f is still allowed, and \x80
    // is a continuation byte with no lead byte.
    struct probe {
        std::string in;
        char const* out;
    } const probes[] = {{"\x1f", "\xEF\xBF\xBD"}, {" ", " "}, {"\x7f", "\x7f"}, {"\x80", "\xEF\xBF\xBD"},
                        {"\xC3\xA4", "\xC3\xA4"}, {"<", "&lt;"}};
    for (auto const& pr : probes) {
        // Runs from 0 to 24 inclusive, so the probe also stands before the first and after the
        // last x. At 3, "\x1f" gives three x, the replacement character and 21 x.
        for (std::size_t at = 0; at <= run.size(); ++at) {
            std::string const in = run.substr(0, at) + pr.in + run.substr(at);
            std::ostringstream e;
            utils::print_escaped(e, in);
            EXPECT_EQ(e.str(), run.substr(0, at) + pr.out + run.substr(at)) << "at " << at;
        }
    }
    // Both '/' and '\' count as separators and the last one wins, so a name that ends in a
    // separator gives an empty result.
    EXPECT_EQ(output::file_basename("dir/sub\\f.cpp"), "f.cpp");
    EXPECT_EQ(output::file_basename("dir/"), "");
    EXPECT_EQ(output::file_basename("f.cpp"), "f.cpp");
}

// Rows call the formatter directly, so each one has to keep the order the dispatcher would use:
// start, then values or context, then finish. The names and texts contain markup characters on
// purpose, to show that attributes get entities and element text gets CDATA.
TEST(XmlLogFormatter, Operations) {
    test_suite ts{"s&t", "s.cpp", 2};
    test_case tc{"a<b", "t.cpp", 5, &noop};
    // Built without a file, which is what makes the formatter leave out both the file and line
    // attributes.
    test_case bare{"bare", &noop};
    log_checkpoint_data cp;
    cp.file_name = "c\"p.cpp";
    cp.line_num = 12;
    cp.message = "at ]]> step";
    // A checkpoint with no file name stands for "none recorded", so no LastCheckpoint element is
    // written for it.
    log_checkpoint_data no_cp;

    struct row {
        char const* what;
        // The operation gets a formatter and a stream of its own; what it writes is compared as
        // one string, so missing or extra elements also fail.
        std::function<void(xml_log_formatter&, std::ostream&)> op;
        std::string expected;
    } const table[] = {
        {"empty log",
         [](xml_log_formatter& f, std::ostream& os) {
             // The number of test cases passed here does not appear in the XML.
             f.log_start(os, 3);
             // With false, build information is left out altogether; BuildInfoElement covers the
             // true case.
             f.log_build_info(os, false);
             f.log_finish(os);
         },
         "<TestLog></TestLog>"},
        {"suite and case", [&](xml_log_formatter& f, std::ostream& os) {
             f.test_unit_start(os, ts);
             f.test_unit_start(os, tc);
             f.test_unit_finish(os, tc, 42);
             // The suite's time of 99 is dropped: TestingTime is written for test cases and not
             // for suites.
             f.test_unit_finish(os, ts, 99);
         },
         "<TestSuite name=\"s&amp;t\" file=\"s.cpp\" line=\"2\"><TestCase name=\"a&lt;b\" file=\"t.cpp\" line=\"5\">"
         "<TestingTime>42</TestingTime></TestCase></TestSuite>"},
        {"no file: no file or line", [&](xml_log_formatter& f, std::ostream& os) { f.test_unit_start(os, bare); },
         "<TestCase name=\"bare\">"},
        {"skipped", [&](xml_log_formatter& f, std::ostream& os) { f.test_unit_skipped(os, ts, "x & \"y\""); },
         "<TestSuite name=\"s&amp;t\" skipped=\"yes\" reason=\"x &amp; &quot;y&quot;\"/>"},
        {"aborted and timed out write nothing",
         [&](xml_log_formatter& f, std::ostream& os) {
             // These calls must not close the element either, since the finish call for the same
             // unit writes the end tag.
             f.test_unit_aborted(os, tc);
             f.test_unit_timed_out(os, ts);
         },
         ""},
        {"exception with function and checkpoint",
         [&](xml_log_formatter& f, std::ostream& os) {
             f.log_exception_start(os, cp,
                                   execution_exception(execution_exception::cpp_exception_error, "what ]]> <now>",
                                                       execution_exception::location("e<.cpp", 8, "int f<T>()")));
             // The end tag waits for this call, which lets the checkpoint, or a context as in the
             // next row, sit inside the Exception element.
             f.log_exception_finish(os);
         },
         "<Exception file=\"e&lt;.cpp\" line=\"8\" function=\"int f&lt;T&gt;()\"><![CDATA[what ]]]]><![CDATA[> <now>]]>"
         "<LastCheckpoint file=\"c&quot;p.cpp\" line=\"12\"><![CDATA[at ]]]]><![CDATA[> step]]></LastCheckpoint>"
         "</Exception>"},
        {"exception without function, checkpoint, with context",
         [&](xml_log_formatter& f, std::ostream& os) {
             f.log_exception_start(os, no_cp,
                                   execution_exception(execution_exception::system_error, "signal",
                                                       execution_exception::location("e.cpp", 9)));
             // The message's CDATA section has to be closed before Context opens, or the tags
             // would be taken as text.
             f.entry_context_start(os, log_system_error);
             f.log_entry_context(os, log_system_error, "frame ]]>");
             f.entry_context_finish(os, log_system_error);
             f.log_exception_finish(os);
         },
         "<Exception file=\"e.cpp\" line=\"9\"><![CDATA[signal]]><Context><Frame><![CDATA[frame ]]]]><![CDATA[>]]>"
         "</Frame></Context></Exception>"},
        {"entries by kind",
         [](xml_log_formatter& f, std::ostream& os) {
             // The entry kind alone picks the element name; the attributes and the value are
             // written the same way for the five kinds.
             for (auto k :
                  {fmt::entry_info, fmt::entry_message, fmt::entry_warning, fmt::entry_error, fmt::entry_fatal_error}) {
                 f.log_entry_start(os, entry_at("a&.cpp", 1), k);
                 f.log_entry_value(os, "v<");
                 f.log_entry_finish(os);
             }
         },
         "<Info file=\"a&amp;.cpp\" line=\"1\"><![CDATA[v<]]></Info>"
         "<Message file=\"a&amp;.cpp\" line=\"1\"><![CDATA[v<]]></Message>"
         "<Warning file=\"a&amp;.cpp\" line=\"1\"><![CDATA[v<]]></Warning>"
         "<Error file=\"a&amp;.cpp\" line=\"1\"><![CDATA[v<]]></Error>"
         "<FatalError file=\"a&amp;.cpp\" line=\"1\"><![CDATA[v<]]></FatalError>"},
        {"entry with two splits and a context",
         [](xml_log_formatter& f, std::ostream& os) {
             f.log_entry_start(os, entry_at("a.cpp", 3), fmt::entry_error);
             f.log_entry_value(os, "x]]>y");
             // Several values of one entry share a single CDATA section, so "x]]>y" and "]]>7" run
             // together with one cut for each terminator. The lazy chain refers to temporaries and
             // therefore has to be printed during this call.
             f.log_entry_value(os, lazy_ostream::instance() << "]]>" << 7);
             // Here the section ends where the context begins, giving "7]]><Context>". In an entry
             // without context it ends right before the end tag.
             f.entry_context_start(os, log_error);
             f.log_entry_context(os, log_error, "i=1");
             f.log_entry_context(os, log_error, "j=2");
             f.entry_context_finish(os, log_error);
             f.log_entry_finish(os);
         },
         "<Error file=\"a.cpp\" line=\"3\"><![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>7]]><Context>"
         "<Frame><![CDATA[i=1]]></Frame><Frame><![CDATA[j=2]]></Frame></Context></Error>"},
    };

    for (auto const& r : table) {
        // A new formatter for each row keeps state from one sequence, such as an open section, out
        // of the next.
        xml_log_formatter f;
        std::ostringstream os;
        r.op(f, os);
        EXPECT_EQ(os.str(), r.expected) << r.what;
        EXPECT_EQ(f.get_default_stream_description(), "stdout");
    }
}

// The expected attributes are read from build_info at run time, so the test does not depend on the
// platform or compiler it is built with.
TEST(XmlLogFormatter, BuildInfoElement) {
    xml_log_formatter f;
    std::ostringstream os;
    f.log_build_info(os, true);
    EXPECT_EQ(os.str(), "<BuildInfo platform=\"" + build_info::platform() + "\" compiler=\"" + build_info::compiler() +
                            "\" stl=\"" + build_info::stl() + "\" vexil=\"" + build_info::version() + "\"/>");
}

// Through the dispatcher: an entry whose values are all empty leaves no element behind.
TEST(XmlLogFormatter, EmptyEntriesAreNeverStarted) {
    unit_test_log_t& log = unit_test_log_t::instance();
    std::ostringstream os;
    // Makes XML the selected format; the threshold is then lowered for it so that log_message
    // entries get through.
    log.set_format(format_xml);
    log.set_threshold_level(format_xml, log_success);
    log.set_stream(format_xml, os);
    (log << log::begin("a.cpp", 1))(log_message) << const_string("");
    (log << log::begin("a.cpp", 2))(log_message) << const_string("m");
    EXPECT_EQ(os.str(), "<Message file=\"a.cpp\" line=\"2\"><![CDATA[m]]></Message>");
    // The shared logger outlives this test, so it must stop pointing at the local stream.
    log.set_stream(std::cout);
}

}  // namespace
