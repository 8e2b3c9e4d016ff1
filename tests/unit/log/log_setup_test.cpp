// Logger and sink set-up from the parameters: both styles, the logger grammar
// and its errors, stream holders and shutdown.
#include <vexil/test/framework.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include "log/sink_access.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vexil;
using namespace vexil::unit_test;
namespace rc = vexil::unit_test::runtime_config;

namespace {

// The logger is one object for the whole process, so what a test sets on it stays until something
// resets it. Tests here work in two steps: they place values in rc::argument_store(), then
// framework::impl::setup_loggers() turns those values into formats, thresholds and streams on this
// object.
unit_test_log_t& unit_test_log = unit_test_log_t::instance();

// A file that cannot be opened gives an empty string and no error of its own, so a missing log
// shows up as a failed comparison in the caller.
std::string read_file(std::string const& name) {
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each test starts in a fresh directory, with the single-logger defaults.
class LoggerSetup : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/log_setup_XXXXXX";
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The old directory is saved before the move, because TearDown has to go back there before
        // it can remove this one. Relative names such as "log.txt" then land in the fresh
        // directory.
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Clearing also drops a log sink set by an earlier test. The three values set next do not
        // include one, so a test that wants a sink names it itself.
        rc::argument_store().clear();
        rc::argument_store().set<log_level>(rc::vxrt_log_level, log_error);
        rc::argument_store().set<output_format>(rc::vxrt_log_format, format_hrf);
        // The empty list leaves the single-logger parameters in charge; loggers() replaces it to
        // switch to the combined style.
        rc::argument_store().set<std::vector<std::string>>(rc::vxrt_combined_logger, {});
    }
    void TearDown() override {
        // Shutdown comes first so that log files are closed, and a JUnit document gets its final
        // name, while the test's directory still exists.
        framework::impl::shutdown_loggers_and_reports();
        // Set-up by a test may have changed format and levels on the shared logger. Putting back
        // HRF and log_error matters to later tests that leave the level out and expect log_error.
        unit_test_log.set_format(format_hrf);
        unit_test_log.set_threshold_level(log_error);
        // Leave the directory before deleting it. The name comes from the fixed template plus
        // mkdtemp's letters and digits, so the shell command needs no quoting.
        ASSERT_EQ(chdir(old), 0);
        EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
    }
    // One vector element stands for one value of the parameter, and a value may itself hold
    // several specifications joined by ':'.
    void loggers(std::vector<std::string> v) { rc::argument_store().set(rc::vxrt_combined_logger, v); }
    static log_level level(output_format f) { return unit_test_log.get_formatter(f)->get_log_level(); }

    // Which loggers are enabled, seen through an error entry on string streams.
    std::string enabled() {
        // One stream per format: a logger that is not enabled leaves its stream empty, so the
        // streams with text tell which loggers are on. This replaces the sinks chosen by set-up.
        std::ostringstream h, x, j;
        unit_test_log.set_stream(format_hrf, h);
        unit_test_log.set_stream(format_xml, x);
        unit_test_log.set_stream(format_junit, j);
        unit_test_log.test_finish();
        (unit_test_log << log::begin("a.cpp", 1))(log_fatal_error) << const_string("v");
        // Without a format argument this resets the three loggers together. It must happen before
        // returning, since they still point at the local streams.
        unit_test_log.set_stream(std::cout);
        // The names come out in this fixed order with a trailing space, whatever order the
        // specifications had: XML given before HRF still yields "HRF XML ".
        std::string r;
        if (!h.str().empty()) r += "HRF ";
        if (!x.str().empty()) r += "XML ";
        if (!j.str().empty()) r += "JUNIT ";
        return r;
    }

    std::string dir;
    char old[4096];
};

TEST_F(LoggerSetup, SingleStyleWithoutSinkSendsEveryLoggerToStdout) {
    rc::argument_store().set<log_level>(rc::vxrt_log_level, log_message);
    rc::argument_store().set<output_format>(rc::vxrt_log_format, format_xml);
    std::ostringstream elsewhere;
    // Moves the loggers away from std::cout first, so the checks below show that set-up itself
    // puts them back.
    unit_test_log.set_stream(elsewhere);
    framework::impl::setup_loggers();
    for (output_format f : {format_hrf, format_xml, format_junit}) {
        EXPECT_EQ(unit_test_log.get_stream(f), &std::cout) << f;
        // The requested level reaches HRF and XML, while JUnit stays at log_success whatever the
        // level parameter says.
        EXPECT_EQ(level(f), f == format_junit ? log_success : log_message) << f;
    }
    EXPECT_EQ(enabled(), "XML ");
}

TEST_F(LoggerSetup, SingleStyleSinks) {
    rc::argument_store().set<std::string>(rc::vxrt_log_sink, "stderr");
    framework::impl::setup_loggers();
    for (output_format f : {format_hrf, format_xml, format_junit}) EXPECT_EQ(unit_test_log.get_stream(f), &std::cerr);

    rc::argument_store().set<std::string>(rc::vxrt_log_sink, "log.txt");
    // A second set-up without a shutdown in between has to replace stderr by the file.
    framework::impl::setup_loggers();
    std::ostream* file = unit_test_log.get_stream(format_hrf);
    EXPECT_NE(file, &std::cerr);
    // The formats share one stream object, so a single-style file is opened once and not once per
    // logger.
    EXPECT_EQ(unit_test_log.get_stream(format_xml), file);
    (unit_test_log << log::begin("a.cpp", 1))(log_error) << const_string("into the file");

    // The file is read after shutdown because buffered text reaches it for certain once the stream
    // is closed.
    framework::impl::shutdown_loggers_and_reports();
    // Just the HRF line appears, as HRF is the chosen format. An entry logged outside a running
    // test unit is reported under "Test setup".
    EXPECT_EQ(read_file("log.txt"), "a.cpp:1: error: in \"Test setup\": into the file\n");
    for (output_format f : {format_hrf, format_xml, format_junit})
        EXPECT_EQ(unit_test_log.get_stream(f), &std::cout) << "after shutdown nothing reaches a closed file";
    EXPECT_TRUE(framework::impl::log_sinks().empty());
}

TEST_F(LoggerSetup, CombinedStyleConfiguresSeveralLoggers) {
    rc::argument_store().set<log_level>(rc::vxrt_log_level, log_nothing);  // not consulted
    // The ':' separates two specifications: HRF at "all", which is log_success, with no sink and
    // so on stdout, and XML at log_warning into out.xml.
    loggers({"HRF,all:XML,warning,out.xml"});
    framework::impl::setup_loggers();
    EXPECT_EQ(level(format_hrf), log_success);
    EXPECT_EQ(level(format_xml), log_warning);
    EXPECT_EQ(unit_test_log.get_stream(format_hrf), &std::cout);
    std::ostream* xml = unit_test_log.get_stream(format_xml);
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(xml, &std::cout);
    (unit_test_log << log::begin("a.cpp", 2))(log_warning) << const_string("w");
    // Capture starts after the warning, which HRF prints as well. The message that follows is
    // below XML's threshold, so it reaches stdout and leaves out.xml alone.
    testing::internal::CaptureStdout();
    (unit_test_log << log::begin("a.cpp", 3))(log_message) << const_string("m");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "m\n");
    framework::impl::shutdown_loggers_and_reports();
    // There is no TestLog element around the entry, because the test never calls test_start or
    // test_finish.
    EXPECT_EQ(read_file("out.xml"), "<Warning file=\"a.cpp\" line=\"2\"><![CDATA[w]]></Warning>");
    EXPECT_EQ(unit_test_log.get_stream(format_xml), &std::cout);
}

TEST_F(LoggerSetup, CombinedStyleDefaultsAndEnabling) {
    loggers({"XML"});
    framework::impl::setup_loggers();
    EXPECT_EQ(enabled(), "XML ");
    EXPECT_EQ(level(format_xml), log_error) << "the level it already had";
    EXPECT_EQ(unit_test_log.get_stream(format_xml), &std::cout);

    // Only the very first specification overall uses set_format.
    framework::impl::shutdown_loggers_and_reports();
    // Two values of the parameter act like one list: XML, as the first, becomes the sole enabled
    // logger, and HRF is then added to it.
    loggers({"XML,error,stderr", "HRF,,stdout"});
    framework::impl::setup_loggers();
    EXPECT_EQ(enabled(), "HRF XML ");
}

TEST_F(LoggerSetup, CombinedStyleSinksAndSecondValue) {
    loggers({"XML,error,stderr", "HRF,,stdout"});
    framework::impl::setup_loggers();
    EXPECT_EQ(unit_test_log.get_stream(format_xml), &std::cerr);
    EXPECT_EQ(unit_test_log.get_stream(format_hrf), &std::cout);
    // The level between the two commas is empty, which keeps the log_error that HRF already had
    // instead of choosing a default.
    EXPECT_EQ(level(format_hrf), log_error);
}

TEST_F(LoggerSetup, JunitWithoutSinkUsesItsDefaultFile) {
    // The default file name is built from this name, with the space turned into an underscore: "My
    // Module" gives My_Module.xml.
    framework::master_test_suite().name = "My Module";
    loggers({"JUNIT"});
    framework::impl::setup_loggers();
    std::ostream* s = unit_test_log.get_stream(format_junit);
    ASSERT_NE(s, &std::cout);
    // Starting and finishing an empty run makes the JUnit logger produce a document, so there is
    // something to read after shutdown.
    unit_test_log.test_start(0);
    unit_test_log.test_finish();
    framework::impl::shutdown_loggers_and_reports();
    // rfind with position 0 can match at the very start and nowhere else, so this is a "begins
    // with" check.
    EXPECT_EQ(read_file("My_Module.xml").rfind("<?xml", 0), 0u);
}

TEST_F(LoggerSetup, DriveLetterPathsSurviveTheSplit) {
    // A plain split at ':' would give "JUNIT,,C" and "\tmp\results.xml"; the second piece has to
    // be joined back. On a POSIX system the backslash is an ordinary name character, so the file
    // lies in the test's directory.
    loggers({"JUNIT,,C:\\tmp\\results.xml"});
    framework::impl::setup_loggers();
    // A JUnit file takes its name once its document is complete.
    unit_test_log.test_start(0);
    unit_test_log.test_finish();
    framework::impl::shutdown_loggers_and_reports();
    EXPECT_TRUE(std::ifstream("C:\\tmp\\results.xml").is_open()) << "one file named after the whole path";

    // A token starting with '/' continues the previous specification, here its level.
    loggers({"HRF,all:/abs"});
    // Once "/abs" is joined back, the level text is "all:/abs", which matches no level. Had the
    // split stood, the complaint would be about the logger type of "/abs".
    try {
        framework::impl::setup_loggers();
        ADD_FAILURE() << "accepted";
    } catch (framework::setup_error const& e) {
        // Compares the start of the message; GrammarErrors checks the list of choices that follows
        // it.
        EXPECT_EQ(std::string(e.what()).rfind("Unable to determine the log level from 'HRF,all:/abs'.", 0), 0u);
    }
}

TEST_F(LoggerSetup, GrammarErrors) {
    std::string const formats = "HRF, CLF, XML, JUNIT";
    std::string const levels =
        "all, success, test_suite, unit_scope, message, warning, error, cpp_exception, system_error, fatal_error, "
        "nothing";
    struct row {
        char const* value;
        std::string message;
    } const table[] = {
        {"xml", "Unable to determine the logger type from 'xml'. Possible choices are: " + formats},
        {",all", "Unable to determine the logger type from ',all'. Possible choices are: " + formats},
        {"HRF,verbose", "Unable to determine the log level from 'HRF,verbose'. Possible choices are: " + levels},
        {"HRF,all:XML,Error,x.xml",
         "Unable to determine the log level from 'XML,Error,x.xml'. Possible choices are: " + levels},
    };
    // Names are case-sensitive: "xml" and "Error" are refused. In the last row the message quotes
    // the failing specification alone, without the HRF part before the ':'.
    for (auto const& r : table) {
        loggers({r.value});
        try {
            framework::impl::setup_loggers();
            ADD_FAILURE() << r.value << " was accepted";
        } catch (framework::setup_error const& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
    // Loggers configured by earlier specifications stay configured.
    EXPECT_EQ(level(format_hrf), log_success);
}

TEST_F(LoggerSetup, EveryLevelAndFormatTextIsAccepted) {
    struct row {
        char const* text;
        log_level level;
    } const table[] = {
        {"all", log_success},         {"success", log_success},         {"test_suite", log_unit_scope},
        {"unit_scope", log_unit_scope}, {"message", log_message},       {"warning", log_warning},
        {"error", log_error},         {"cpp_exception", log_cpp_exception}, {"system_error", log_system_error},
        {"fatal_error", log_fatal_error}, {"nothing", log_nothing},
    };
    for (auto const& r : table) {
        // The specification says CLF while the check reads the HRF formatter, so this also shows
        // that both names select the same logger. The eleven texts map to nine levels, as "all"
        // and "test_suite" are second names.
        loggers({std::string("CLF,") + r.text + ",stdout"});
        framework::impl::setup_loggers();
        EXPECT_EQ(level(format_hrf), r.level) << r.text;
    }
}

TEST_F(LoggerSetup, MissingParameterBecomesASetupError) {
    // Removes even the empty combined list from SetUp, so the lookup itself fails and must surface
    // as the framework's own error type.
    rc::argument_store().clear();
    EXPECT_THROW(framework::impl::setup_loggers(), framework::setup_error);
}

TEST(StreamHolder, SinksAndCleanUp) {
    char tmpl[] = "/tmp/log_holder_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string const dir = tmpl;
    std::vector<std::string> events;

    rc::stream_holder h;
    EXPECT_EQ(&h.ref(), &std::cout);
    h.setup("");
    EXPECT_EQ(&h.ref(), &std::cout) << "an empty name changes nothing";

    // The callback belongs to the sink being set. It runs when a later setup replaces that sink,
    // not when the file is opened or written.
    h.setup(dir + "/one.txt", [&] { events.push_back("one released"); });
    h.ref() << "first";
    EXPECT_TRUE(events.empty());
    h.setup(dir + "/two.txt", [&] { events.push_back("two released"); });
    EXPECT_EQ(events, std::vector<std::string>{"one released"});
    h.ref() << "second";
    // Standard streams take a callback too, and it runs on release just as for a file.
    h.setup("stderr", [&] { events.push_back("stderr released"); });
    EXPECT_EQ(&h.ref(), &std::cerr);
    EXPECT_EQ(events, (std::vector<std::string>{"one released", "two released"}));
    h.setup("stdout");
    EXPECT_EQ(&h.ref(), &std::cout);
    EXPECT_EQ(events.back(), "stderr released");
    // Both files can be read here without a flush, because the holder let go of them when it moved
    // on to the next sink.
    EXPECT_EQ(read_file(dir + "/one.txt"), "first");
    EXPECT_EQ(read_file(dir + "/two.txt"), "second");

    // Files are truncated; a file that cannot be opened is a set-up error
    // naming it and the reason, and the holder keeps the sink it had.
    h.setup(dir + "/one.txt");
    // The file held "first" before, so reading back "x" and not "xirst" proves the truncation.
    h.ref() << "x";
    std::ostream* const before = &h.ref();
    try {
        h.setup(dir + "/no/such/dir/f.txt");
        ADD_FAILURE() << "no set-up error";
    } catch (framework::setup_error const& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot open the file \"" + dir + "/no/such/dir/f.txt\": No such file or directory");
    }
    EXPECT_EQ(&h.ref(), before);
    // The holder still has the file open, so the text must be flushed before another stream can
    // read it.
    h.ref().flush();
    EXPECT_EQ(read_file(dir + "/one.txt"), "x");
    // One regular file named by two sinks is refused too.
    rc::stream_holder other;
    // This depends on h still holding one.txt; the same name was accepted above after h had
    // released it.
    EXPECT_THROW(other.setup(dir + "/one.txt"), framework::setup_error);
    EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
