// The human-readable log: texts and colours, one formatter operation at a time.
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output/compiler_log_formatter.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

using namespace vexil;
using namespace vexil::unit_test;
using vexil::unit_test::output::compiler_log_formatter;

namespace {

using fmt = unit_test_log_formatter;

// The using-declaration gives use_color public access here, so a test can set the flag directly
// before driving the formatter.
struct hrf : compiler_log_formatter {
    using compiler_log_formatter::use_color;
};

void noop() {}

// Two kinds of unit: tc sits inside outer and has a source location, so its full name is
// "outer/tc", while bare has neither parent nor file. The link is made in the constructor body,
// when both members already exist.
struct units {
    test_suite outer{"outer", "s.cpp", 2};
    test_case tc{"tc", "t.cpp", 5, &noop};
    test_case bare{"bare", &noop};
    units() { outer.add(&tc); }
};

// Builds the one exception text that the rows share. A null func stands for an exception raised
// with no known function; the expected texts then read in "Test setup" instead of the quoted
// function name.
execution_exception make_ex(char const* func) {
    return execution_exception(execution_exception::cpp_exception_error, "std::runtime_error: boom",
                               execution_exception::location("e.cpp", 8, func));
}

log_entry_data entry_at(char const* file, std::size_t line) {
    log_entry_data d;
    d.file_name = file;
    d.line_num = line;
    return d;
}

// Table-driven: a row is a short sequence of formatter calls plus the exact text they must leave
// in the stream. Rows do not depend on one another, so a new one can go anywhere, but it must
// issue its own start and finish calls.
TEST(CompilerLogFormatter, TextsWithoutColour) {
    units u;
    // Left at its defaults, this checkpoint must produce no "last checkpoint" line, as the row
    // with context shows.
    log_checkpoint_data no_cp;
    log_checkpoint_data cp;
    cp.file_name = "c.cpp";
    cp.line_num = 12;
    cp.message = "step 2";
    // Has a location but no message, so the line must end right after "last checkpoint", with no
    // colon or text behind it.
    log_checkpoint_data cp_no_msg;
    cp_no_msg.file_name = "c.cpp";
    cp_no_msg.line_num = 13;

    struct row {
        char const* what;
        // std::function rather than a plain function pointer, because several rows capture u and
        // the checkpoints by reference. Those locals are declared before the table and so outlive
        // it.
        std::function<void(hrf&, std::ostream&)> op;
        std::string expected;
    } const table[] = {
        {"start 1", [](hrf& f, std::ostream& os) { f.log_start(os, 1); }, "Running 1 test case...\n"},
        {"start 3", [](hrf& f, std::ostream& os) { f.log_start(os, 3); }, "Running 3 test cases...\n"},
        {"start 0", [](hrf& f, std::ostream& os) { f.log_start(os, 0); }, ""},
        {"no build info", [](hrf& f, std::ostream& os) { f.log_build_info(os, false); }, ""},
        {"unit start", [&](hrf& f, std::ostream& os) { f.test_unit_start(os, u.tc); },
         "t.cpp:5: Entering test case \"tc\"\n"},
        {"suite start", [&](hrf& f, std::ostream& os) { f.test_unit_start(os, u.outer); },
         "s.cpp:2: Entering test suite \"outer\"\n"},
        {"no file, no prefix", [&](hrf& f, std::ostream& os) { f.test_unit_start(os, u.bare); },
         "Entering test case \"bare\"\n"},
        {"finish 0", [&](hrf& f, std::ostream& os) { f.test_unit_finish(os, u.tc, 0); },
         "t.cpp:5: Leaving test case \"tc\"\n"},
        {"finish 2000", [&](hrf& f, std::ostream& os) { f.test_unit_finish(os, u.tc, 2000); },
         "t.cpp:5: Leaving test case \"tc\"; testing time: 2ms\n"},
        {"finish 2500", [&](hrf& f, std::ostream& os) { f.test_unit_finish(os, u.tc, 2500); },
         "t.cpp:5: Leaving test case \"tc\"; testing time: 2500us\n"},
        {"skipped (full name)", [&](hrf& f, std::ostream& os) { f.test_unit_skipped(os, u.tc, "it said so"); },
         "t.cpp:5: Test case \"outer/tc\" is skipped because it said so\n"},
        {"aborted, timed out: nothing",
         [&](hrf& f, std::ostream& os) {
             // One call gets a test case and the other a suite; neither may write a byte, hence
             // the empty expected text.
             f.test_unit_aborted(os, u.tc);
             f.test_unit_timed_out(os, u.outer);
         },
         ""},
        {"exception with function and checkpoint",
         [&](hrf& f, std::ostream& os) {
             // With a message set, the checkpoint line ends in ": step 2", and the function name
             // appears in quotes after "in".
             f.log_exception_start(os, cp, make_ex("void f()"));
             f.log_exception_finish(os);
         },
         "e.cpp:8: fatal error: in \"void f()\": std::runtime_error: boom\nc.cpp:12: last checkpoint: step 2\n"},
        {"exception in set-up, checkpoint without message",
         [&](hrf& f, std::ostream& os) {
             f.log_exception_start(os, cp_no_msg, make_ex(nullptr));
             f.log_exception_finish(os);
         },
         "e.cpp:8: fatal error: in \"Test setup\": std::runtime_error: boom\nc.cpp:13: last checkpoint\n"},
        {"exception with context",
         [&](hrf& f, std::ostream& os) {
             f.log_exception_start(os, no_cp, make_ex(nullptr));
             // The context goes between the exception's start and finish. The message line is
             // ended first, then comes the heading, then the frame indented by four spaces.
             f.entry_context_start(os, log_cpp_exception);
             f.log_entry_context(os, log_cpp_exception, "i = 1");
             f.entry_context_finish(os, log_cpp_exception);
             f.log_exception_finish(os);
         },
         "e.cpp:8: fatal error: in \"Test setup\": std::runtime_error: boom\nFailure occurred in a following context:\n"
         "    i = 1\n"},
        {"info entry",
         [](hrf& f, std::ostream& os) {
             // An info entry has the location and a label but no "in ..." part, unlike warnings
             // and errors.
             f.log_entry_start(os, entry_at("a.cpp", 7), fmt::entry_info);
             f.log_entry_value(os, "check x has passed");
             f.log_entry_finish(os);
         },
         "a.cpp:7: info: check x has passed\n"},
        {"message entry: no prefix, no label, context in brackets",
         [](hrf& f, std::ostream& os) {
             // The location is passed but must not show up: the output of a message entry starts
             // with its text.
             f.log_entry_start(os, entry_at("a.cpp", 7), fmt::entry_message);
             f.log_entry_value(os, "hello");
             // The log_message level selects the bracketed form. Frames are separated by line
             // breaks and the closing bracket follows the last one directly, giving "one", then
             // "two]".
             f.entry_context_start(os, log_message);
             f.log_entry_context(os, log_message, "one");
             f.log_entry_context(os, log_message, "two");
             f.entry_context_finish(os, log_message);
             f.log_entry_finish(os);
         },
         "hello\n[context:\n    one\n    two]\n"},
        {"warning entry",
         [](hrf& f, std::ostream& os) {
             f.log_entry_start(os, entry_at("a.cpp", 7), fmt::entry_warning);
             f.log_entry_value(os, "condition x is not satisfied");
             f.log_entry_finish(os);
         },
         "a.cpp:7: warning: in \"Test setup\": condition x is not satisfied\n"},
        {"error entry with lazy value and context",
         [](hrf& f, std::ostream& os) {
             int v = 3;
             f.log_entry_start(os, entry_at("a.cpp", 7), fmt::entry_error);
             // The lazy chain is built from temporaries that die at the end of this statement, so
             // the value has to be rendered during the call. With v = 3 the text ends in "[3 !=
             // 4]".
             f.log_entry_value(os, lazy_ostream::instance() << "check v == 4 has failed [" << v << " != 4]");
             f.entry_context_start(os, log_error);
             f.log_entry_context(os, log_error, "frame");
             f.entry_context_finish(os, log_error);
             f.log_entry_finish(os);
         },
         "a.cpp:7: error: in \"Test setup\": check v == 4 has failed [3 != 4]\nFailure occurred in a following "
         "context:\n    frame\n"},
        {"passed assertion context",
         [](hrf& f, std::ostream& os) {
             f.log_entry_start(os, entry_at("a.cpp", 7), fmt::entry_info);
             f.log_entry_value(os, "ok");
             // The level passed here picks the heading: log_success gives "Assertion occurred",
             // while log_error and log_cpp_exception give "Failure occurred".
             f.entry_context_start(os, log_success);
             f.log_entry_context(os, log_success, "frame");
             f.entry_context_finish(os, log_success);
             f.log_entry_finish(os);
         },
         "a.cpp:7: info: ok\nAssertion occurred in a following context:\n    frame\n"},
        {"fatal entry without file",
         [](hrf& f, std::ostream& os) {
             f.log_entry_start(os, entry_at("", 7), fmt::entry_fatal_error);
             f.log_entry_value(os, "critical check x has failed");
             f.log_entry_finish(os);
         },
         "fatal error: in \"Test setup\": critical check x has failed\n"},
    };

    // Switched on before the loop because log_start reads this parameter. With both it and the
    // flag on, the stream type is what has to keep escapes out.
    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, true);
    for (auto const& r : table) {
        // A new formatter and stream for each row, so entry state left by one sequence cannot
        // change the next.
        hrf f;
        std::ostringstream os;
        // Colour is asked for, but a string stream never receives escapes.
        f.use_color = true;
        r.op(f, os);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // name tells which one failed.
        EXPECT_EQ(os.str(), r.expected) << r.what;
    }
}

TEST(CompilerLogFormatter, BuildInfoLines) {
    hrf f;
    std::ostringstream os;
    f.log_build_info(os, true);
    // The values come from the same build_info functions, so the comparison holds on any platform
    // and pins the labels, their padding and the order of the lines.
    EXPECT_EQ(os.str(), "Platform: " + build_info::platform() + "\nCompiler: " + build_info::compiler() +
                            "\nSTL     : " + build_info::stl() + "\nVexil   : " + build_info::version() + "\n");
    // The comparison above would also hold for empty values, so these two checks make sure that
    // there is something to print.
    EXPECT_FALSE(build_info::platform().empty());
    EXPECT_NE(build_info::version().find('.'), std::string::npos);
}

// ANSI sequences in the order attribute, foreground, background: 1 is bold, 4 underlined, and 49
// keeps the default background. The reset clears the attribute and restores the default
// foreground.
std::string const blue = "\x1b[1;34;49m", yellow = "\x1b[1;33;49m", green = "\x1b[1;32;49m",
                  cyan = "\x1b[1;36;49m", red = "\x1b[1;31;49m", fatal = "\x1b[4;31;49m", reset = "\x1b[0;39;49m";

// Checks where the colours begin and end as well as which ones are used. Unit lines are coloured
// whole, with the reset after the line break; entries and exceptions leave the location plain and
// reset before the line break.
TEST(CompilerLogFormatter, ColoursOnStandardOutput) {
    units u;
    log_checkpoint_data cp;
    cp.file_name = "c.cpp";
    cp.line_num = 12;

    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, true);
    hrf f;
    testing::internal::CaptureStdout();
    // A count of 0 prints nothing, so the captured text begins with the blue line. The call is
    // still needed, since without it the parameter would not be read.
    f.log_start(std::cout, 0);  // reads color_output
    f.test_unit_start(std::cout, u.tc);
    f.test_unit_skipped(std::cout, u.tc, "r");
    // The checkpoint has no message, so cyan covers just the words "last checkpoint".
    f.log_exception_start(std::cout, cp, make_ex(nullptr));
    f.log_exception_finish(std::cout);
    // The same value "v" goes through five kinds, so the differences in the output come from the
    // kind alone. entry_message again has no location.
    for (auto k : {fmt::entry_info, fmt::entry_message, fmt::entry_warning, fmt::entry_error, fmt::entry_fatal_error}) {
        f.log_entry_start(std::cout, entry_at("a.cpp", 1), k);
        f.log_entry_value(std::cout, "v");
        f.log_entry_finish(std::cout);
    }
    // Ends the capture, so a failure report from the comparison below reaches the real standard
    // output.
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, blue + "t.cpp:5: Entering test case \"tc\"\n" + reset +                       //
                       yellow + "t.cpp:5: Test case \"outer/tc\" is skipped because r\n" + reset +  //
                       "e.cpp:8: " + fatal + "fatal error: in \"Test setup\": std::runtime_error: boom" + reset +
                       "\nc.cpp:12: " + cyan + "last checkpoint" + reset + "\n" +  //
                       "a.cpp:1: " + green + "info: v" + reset + "\n" +            //
                       cyan + "v" + reset + "\n" +                                 //
                       "a.cpp:1: " + yellow + "warning: in \"Test setup\": v" + reset + "\n" +
                       "a.cpp:1: " + red + "error: in \"Test setup\": v" + reset + "\n" +
                       "a.cpp:1: " + fatal + "fatal error: in \"Test setup\": v" + reset + "\n");
}

TEST(CompilerLogFormatter, ColourParameterOffWritesNoEscapes) {
    units u;
    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, false);
    hrf f;
    // Set before log_start on purpose: the call must replace this true with the parameter's false,
    // otherwise escapes would appear in the text.
    f.use_color = true;
    testing::internal::CaptureStdout();
    f.log_start(std::cout, 1);
    // 3000 microseconds divide evenly by 1000 and print as 3ms; the 2500 in the table above does
    // not and stays 2500us.
    f.test_unit_finish(std::cout, u.tc, 3000);
    f.log_entry_start(std::cout, entry_at("a.cpp", 1), fmt::entry_error);
    f.log_entry_value(std::cout, "v");
    f.log_entry_finish(std::cout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Running 1 test case...\nt.cpp:5: Leaving test case \"tc\"; testing time: 3ms\n"
              "a.cpp:1: error: in \"Test setup\": v\n");
}

// A formatter that provides only the required operations.
struct minimal : unit_test_log_formatter {
    // Each text value is stored in its own brackets, so a second call or a split value would show
    // up in the string.
    std::string seen;
    void log_start(std::ostream&, counter_t) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&, bool) override {}
    void test_unit_start(std::ostream&, test_unit const&) override {}
    void test_unit_finish(std::ostream&, test_unit const&, unsigned long) override {}
    void log_exception_start(std::ostream&, log_checkpoint_data const&, execution_exception const&) override {}
    void log_exception_finish(std::ostream&) override {}
    void log_entry_start(std::ostream&, log_entry_data const&, log_entry_types) override {}
    // Overriding this overload hides the base class's others by name. The using-declaration below
    // brings back the lazy one, which the test calls on this type.
    void log_entry_value(std::ostream&, const_string v) override { seen += "[" + v.str() + "]"; }
    using unit_test_log_formatter::log_entry_value;
    void log_entry_finish(std::ostream&) override {}
    void entry_context_start(std::ostream&, log_level) override {}
    void log_entry_context(std::ostream&, log_level, const_string) override {}
    void entry_context_finish(std::ostream&, log_level) override {}
};

// Uses a formatter that leaves the optional operations alone, so the calls below run the base
// class versions: the unit notices write nothing and the level and stream name have defaults.
TEST(LogFormatterInterface, DefaultsOfTheOptionalOperations) {
    units u;
    minimal m;
    std::ostringstream os;
    m.test_unit_skipped(os, u.tc, "reason");
    m.test_unit_aborted(os, u.tc);
    m.test_unit_timed_out(os, u.tc);
    int x = 5;
    // The inherited lazy overload renders the chain and passes the result to the text overload
    // above: "x=", 5 and ';' arrive as the single value "x=5;".
    m.log_entry_value(os, lazy_ostream::instance() << "x=" << x << ';');
    EXPECT_EQ(os.str(), "");
    EXPECT_EQ(m.seen, "[x=5;]") << "a lazy value reaches the text form once, rendered";
    EXPECT_EQ(m.get_log_level(), log_error);
    m.set_log_level(log_warning);
    EXPECT_EQ(m.get_log_level(), log_warning);
    EXPECT_EQ(m.get_default_stream_description(), "stdout");
}

}  // namespace
