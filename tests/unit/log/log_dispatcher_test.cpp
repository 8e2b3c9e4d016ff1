// The log dispatcher, observed through a formatter that records every call.
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::unit_test;

namespace {

// Drives the shared log object with entries, unit events and exceptions, and compares the calls
// that reach its formatters with expected lists. The recorder turns each formatter call into one
// line of text; the fixture installs it as the custom logger at the lowest threshold and restores
// a plain console setup afterwards. An entry goes from begin through a level and values to its
// end, and configuration is accepted only between entries, so both fixture steps first close
// whatever is open. Some tests enable built-in loggers next to the recorder or in its place and
// compare their text output instead.
unit_test_log_t& unit_test_log = unit_test_log_t::instance();

// Indexed by log_entry_types, so the order here must follow that enumeration.
std::string const kind_names[] = {"info", "message", "warning", "error", "fatal"};

// Records each formatter call as one line; optionally reports its own destruction.
class recorder : public unit_test_log_formatter {
public:
    // Keeps a reference and a pointer only. The vector must outlive the last formatter call, and
    // the flag must outlive the recorder.
    explicit recorder(std::vector<std::string>& calls, bool* destroyed = nullptr)
        : m_calls(calls), m_destroyed(destroyed) {}
    ~recorder() override {
        if (m_destroyed) *m_destroyed = true;
    }

    void log_start(std::ostream&, counter_t n) override { add("log_start " + std::to_string(n)); }
    void log_finish(std::ostream&) override { add("log_finish"); }
    void log_build_info(std::ostream&, bool b) override { add(std::string("build_info ") + (b ? "1" : "0")); }
    void test_unit_start(std::ostream&, test_unit const& tu) override { add("unit_start " + tu.name); }
    void test_unit_finish(std::ostream&, test_unit const& tu, unsigned long e) override {
        add("unit_finish " + tu.name + " " + std::to_string(e));
    }
    void test_unit_skipped(std::ostream&, test_unit const& tu, const_string r) override {
        add("unit_skipped " + tu.name + " " + r.str());
    }
    void test_unit_aborted(std::ostream&, test_unit const& tu) override { add("unit_aborted " + tu.name); }
    void test_unit_timed_out(std::ostream&, test_unit const& tu) override { add("unit_timed_out " + tu.name); }
    // Puts the checkpoint on the same line as file:line:message. With no checkpoint set this reads
    // "cp=:0:".
    void log_exception_start(std::ostream&, log_checkpoint_data const& cp, execution_exception const& ex) override {
        add("exception_start " + ex.what().str() + " cp=" + cp.file_name.str() + ":" + std::to_string(cp.line_num) +
            ":" + cp.message);
    }
    void log_exception_finish(std::ostream&) override { add("exception_finish"); }
    void log_entry_start(std::ostream&, log_entry_data const& d, log_entry_types k) override {
        add("entry_start " + d.file_name + ":" + std::to_string(d.line_num) + " " + kind_names[k]);
    }
    // Each value that reaches the formatter becomes its own line, which lets tests see how an
    // entry was split.
    void log_entry_value(std::ostream& os, const_string v) override {
        add("value " + v.str());
        // Leave the stream in a different state; the next entry must undo it.
        os << std::hex << std::setw(7);
    }
    void log_entry_finish(std::ostream&) override { add("entry_finish"); }
    // The level is recorded as a number: 4 for log_error, 2 for log_message, 5 for
    // log_cpp_exception.
    void entry_context_start(std::ostream&, log_level l) override { add("context_start " + std::to_string(l)); }
    void log_entry_context(std::ostream&, log_level, const_string f) override { add("frame " + f.str()); }
    void entry_context_finish(std::ostream&, log_level) override { add("context_finish"); }

private:
    void add(std::string s) { m_calls.push_back(std::move(s)); }
    std::vector<std::string>& m_calls;
    bool* m_destroyed;
};

using lines = std::vector<std::string>;

// Installs a recorder as the only enabled logger, writing to a string stream.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        // An entry left open by earlier code would make the log refuse all the configuration
        // below.
        unit_test_log << log::end();
        // The log takes over the recorder and destroys it when another formatter replaces it, so
        // the fixture keeps no pointer to delete.
        unit_test_log.add_formatter(new recorder(calls));
        unit_test_log.set_format(format_custom);
        unit_test_log.set_stream(format_custom, out);
        // With the lowest threshold a test sees every entry unless it raises the level itself.
        unit_test_log.set_threshold_level(format_custom, log_success);
    }
    void TearDown() override {
        unit_test_log << log::end();
        // Removes the recorder while the members it refers to are still alive, since fixture
        // members are destroyed only after TearDown. The lines below bring back standard output,
        // the readable format and the error level.
        unit_test_log.add_formatter(nullptr);
        unit_test_log.set_stream(std::cout);
        unit_test_log.set_format(format_hrf);
        unit_test_log.set_threshold_level(log_error);
    }

    // Logs one complete entry. With the level given in call form the entry ends with the
    // statement, so no log::end() is needed, unlike in tests that stream the level. The default
    // location is the "f.cpp:3" in the expected lines.
    void entry(log_level l, const_string value, const_string file = "f.cpp", std::size_t line = 3) {
        (unit_test_log << log::begin(file, line))(l) << value;
    }

    std::ostringstream out;
    lines calls;
};

// Three error levels share the kind "error". The unit scope level and the two levels that are not
// for entries must produce no call at all, not even a start or a finish.
TEST_F(Dispatcher, LevelsMapToEntryKindsOrNothing) {
    struct row {
        log_level level;
        char const* kind;  // null: no output at all
    } const table[] = {
        {log_success, "info"},         {log_unit_scope, nullptr},    {log_message, "message"},
        {log_warning, "warning"},      {log_error, "error"},         {log_cpp_exception, "error"},
        {log_system_error, "error"},   {log_fatal_error, "fatal"},   {log_nothing, nullptr},
        {log_invalid, nullptr},
    };
    for (auto const& r : table) {
        // Keeps the calls of one level from being counted for the next.
        calls.clear();
        entry(r.level, "v");
        lines expected;
        if (r.kind) expected = {std::string("entry_start f.cpp:3 ") + r.kind, "value v", "entry_finish"};
        EXPECT_EQ(calls, expected) << "level " << r.level;
    }
}

TEST_F(Dispatcher, ThresholdFiltersEntries) {
    // Entries below the warning level are dropped whole: "a" and "b" leave no trace, "c" and "d"
    // pass.
    unit_test_log.set_threshold_level(format_custom, log_warning);
    entry(log_success, "a");
    entry(log_message, "b");
    entry(log_warning, "c");
    entry(log_fatal_error, "d");
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:3 warning", "value c", "entry_finish", "entry_start f.cpp:3 fatal",
                            "value d", "entry_finish"}));
    // log_invalid is refused: the threshold stays.
    unit_test_log.set_threshold_level(log_invalid);
    // Both forms of the call, for all loggers and for one, must ignore log_invalid.
    unit_test_log.set_threshold_level(format_custom, log_invalid);
    EXPECT_EQ(unit_test_log.get_formatter(format_custom)->get_log_level(), log_warning);
}

TEST_F(Dispatcher, HeaderIsWrittenByTheFirstNonEmptyValue) {
    // Location and level are only remembered at this point; the header waits for a value with
    // content.
    unit_test_log << log::begin("f.cpp", 1) << log_error;
    EXPECT_TRUE(calls.empty());
    // Three kinds of empty value: a null string, a lazy stream with nothing in it and an empty
    // literal. None may trigger the header, and so the end of the entry writes no finish either.
    unit_test_log << const_string() << lazy_ostream::instance() << const_string("");
    EXPECT_TRUE(calls.empty());
    unit_test_log << log::end();
    EXPECT_TRUE(calls.empty()) << "an entry without values writes nothing";

    int n = 42;
    (unit_test_log << log::begin("f.cpp", 2))(log_error) << const_string("") << (lazy_ostream::instance() << "n=" << n)
                                                          << const_string("!");
    // The leading empty string is skipped, so the header comes right before "n=42". The parts of
    // one lazy stream arrive as a single value, while the "!" streamed separately is a second one.
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:2 error", "value n=42", "value !", "entry_finish"}));
}

TEST_F(Dispatcher, BackslashesBecomeSlashes) {
    entry(log_error, "x", "dir\\sub\\file.cpp", 9);
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "entry_start dir/sub/file.cpp:9 error");
    EXPECT_EQ(set_unix_slash('\\'), '/');
    EXPECT_EQ(set_unix_slash('a'), 'a');
}

// Only one explicit end is given, yet both entries are finished: the second begin closes the first
// entry before it takes the new location.
TEST_F(Dispatcher, BeginWhileAnEntryIsOpenFinishesItFirst) {
    unit_test_log << log::begin("a.cpp", 1) << log_error << const_string("one");
    unit_test_log << log::begin("b.cpp", 2) << log_error << const_string("two");
    unit_test_log << log::end();
    EXPECT_EQ(calls, (lines{"entry_start a.cpp:1 error", "value one", "entry_finish", "entry_start b.cpp:2 error",
                            "value two", "entry_finish"}));
}

TEST_F(Dispatcher, BeginRestoresTheStreamStateSavedAtAttachment) {
    // The recorder's value callback sets hex and a width of 7 on the stream, and nothing written
    // afterwards uses them up.
    entry(log_error, "x");
    // The recorder left hex and a width behind.
    EXPECT_NE(out.flags() & std::ios_base::basefield, std::ios_base::dec);
    // Begin alone is enough to restore the state, without any level or value. The stream was
    // attached fresh, so the saved state is decimal with width 0.
    unit_test_log << log::begin("f.cpp", 1);
    EXPECT_EQ(out.flags() & std::ios_base::basefield, std::ios_base::dec);
    EXPECT_EQ(out.width(), 0);
    unit_test_log << log::end();
}

TEST_F(Dispatcher, ConfigurationIsRefusedDuringAnEntry) {
    std::ostringstream other;
    // The value makes sure that the entry is really under way, header included, before the
    // configuration calls are tried.
    unit_test_log << log::begin("f.cpp", 1) << log_error << const_string("v");
    unit_test_log.set_stream(other);
    unit_test_log.set_stream(format_custom, other);
    unit_test_log.set_threshold_level(log_fatal_error);
    unit_test_log.set_threshold_level(format_custom, log_fatal_error);
    unit_test_log.set_format(format_xml);
    unit_test_log.add_formatter(nullptr);
    EXPECT_EQ(unit_test_log.get_stream(format_custom), &out);
    // Guards the dereference below, which would fail if add_formatter(nullptr) had taken effect.
    ASSERT_NE(unit_test_log.get_formatter(format_custom), nullptr);
    EXPECT_EQ(unit_test_log.get_formatter(format_custom)->get_log_level(), log_success);
    // That "w" still arrives in the same entry shows that set_format did not switch the recorder
    // off.
    unit_test_log << const_string("w") << log::end();
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:1 error", "value v", "value w", "entry_finish"}));

    // The same call works once the entry has ended, so the refusal depends only on the open entry.
    unit_test_log.set_stream(format_custom, other);
    EXPECT_EQ(unit_test_log.get_stream(format_custom), &other);
}

TEST_F(Dispatcher, ContextFramesFollowTheValuesAndNonStickyOnesAreDropped) {
    // The returned id is needed later, because a sticky frame stays until it is cleared by name.
    int const sticky = framework::add_context(lazy_ostream::instance() << "outer", true);
    framework::add_context(lazy_ostream::instance() << "inner " << 1, false);
    // This entry shows both frames and uses up the non-sticky one. The message after it shows only
    // "outer", and the last entry, logged after the sticky frame is cleared, has no context
    // section.
    entry(log_error, "v");
    entry(log_message, "w");
    framework::clear_context(sticky);
    entry(log_error, "z");
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:3 error", "value v", "context_start 4", "frame outer", "frame inner 1",
                            "context_finish", "entry_finish", "entry_start f.cpp:3 message", "value w",
                            "context_start 2", "frame outer", "context_finish", "entry_finish",
                            "entry_start f.cpp:3 error", "value z", "entry_finish"}));
}

TEST_F(Dispatcher, SetFormatAndAddFormatChooseTheEnabledLoggers) {
    std::ostringstream hrf, xml;
    unit_test_log.set_stream(format_hrf, hrf);
    unit_test_log.set_stream(format_xml, xml);
    unit_test_log.set_threshold_level(log_success);

    // set_format enables one logger and disables the others, the recorder included. add_format
    // below enables a logger next to those already active, so "two" appears in both outputs but
    // "one" only in the XML.
    unit_test_log.set_format(format_xml);
    entry(log_error, "one");
    EXPECT_EQ(hrf.str(), "");
    EXPECT_EQ(xml.str(), "<Error file=\"f.cpp\" line=\"3\"><![CDATA[one]]></Error>");
    EXPECT_TRUE(calls.empty()) << "the custom logger was disabled by set_format";

    unit_test_log.add_format(format_hrf);
    entry(log_error, "two");
    EXPECT_EQ(hrf.str(), "f.cpp:3: error: in \"Test setup\": two\n");
    EXPECT_EQ(xml.str(),
              "<Error file=\"f.cpp\" line=\"3\"><![CDATA[one]]></Error><Error file=\"f.cpp\" line=\"3\"><![CDATA[two]]>"
              "</Error>");

    // JUnit enabled alongside: its document appears at the end of the run.
    std::ostringstream junit;
    unit_test_log.set_stream(format_junit, junit);
    unit_test_log.add_format(format_junit);
    // Ends the log for all enabled loggers: XML gets its closing tag and JUnit writes its
    // document.
    unit_test_log.test_finish();
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the XML declaration.
    EXPECT_EQ(junit.str().rfind("<?xml", 0), 0u) << junit.str();
    EXPECT_NE(xml.str().find("</TestLog>"), std::string::npos);
}

TEST_F(Dispatcher, PerLoggerThresholdsRouteAssertionsIndependently) {
    std::ostringstream hrf, xml;
    unit_test_log.set_stream(format_hrf, hrf);
    unit_test_log.set_stream(format_xml, xml);
    unit_test_log.set_format(format_hrf);
    unit_test_log.add_format(format_xml);
    // The two levels are far apart on purpose: a passed assertion goes to XML alone, a failed one
    // to both.
    unit_test_log.set_threshold_level(format_hrf, log_error);
    unit_test_log.set_threshold_level(format_xml, log_success);

    entry(log_success, "passed");
    EXPECT_EQ(hrf.str(), "");
    EXPECT_EQ(xml.str(), "<Info file=\"f.cpp\" line=\"3\"><![CDATA[passed]]></Info>");
    entry(log_error, "failed");
    EXPECT_EQ(hrf.str(), "f.cpp:3: error: in \"Test setup\": failed\n");
    EXPECT_NE(xml.str().find("<Error file=\"f.cpp\" line=\"3\"><![CDATA[failed]]></Error>"), std::string::npos);
}

TEST_F(Dispatcher, AddFormatterReplacesTheCustomRecord) {
    bool first_destroyed = false;
    lines second_calls;
    // Replaces the recorder from SetUp with one that reports its destruction, which the next
    // replacement must cause.
    unit_test_log.add_formatter(new recorder(calls, &first_destroyed));
    auto* second = new recorder(second_calls);
    unit_test_log.add_formatter(second);
    EXPECT_TRUE(first_destroyed);
    EXPECT_EQ(unit_test_log.get_formatter(format_custom), second);
    // Enables the new record and sets its level explicitly, instead of relying on what was
    // configured for the one before.
    unit_test_log.set_format(format_custom);
    unit_test_log.set_threshold_level(format_custom, log_success);
    entry(log_error, "v");
    EXPECT_TRUE(calls.empty());
    // Three calls are one entry: start, value and finish. A larger number would mean that several
    // custom records were active.
    EXPECT_EQ(second_calls.size(), 3u) << "exactly one custom record receives the entry";

    // Null removes the custom record, and later lookups of its formatter and stream give null. It
    // also takes out the recorder before second_calls goes out of scope.
    unit_test_log.add_formatter(nullptr);
    EXPECT_EQ(unit_test_log.get_formatter(format_custom), nullptr);
    EXPECT_EQ(unit_test_log.get_stream(format_custom), nullptr);
}

TEST_F(Dispatcher, SetFormatterInheritsThresholdAndStream) {
    // Without a custom logger, set_formatter has only the built-in ones to inherit from.
    unit_test_log.add_formatter(nullptr);
    std::ostringstream xml;
    unit_test_log.set_format(format_hrf);
    unit_test_log.add_format(format_xml);
    // The two enabled loggers get different levels and streams, so the values found on the new
    // formatter tell which one was its source: here the readable format, not XML.
    unit_test_log.set_threshold_level(format_hrf, log_warning);
    unit_test_log.set_threshold_level(format_xml, log_success);
    unit_test_log.set_stream(format_hrf, std::cerr);
    unit_test_log.set_stream(format_xml, xml);

    auto* f = new recorder(calls);
    unit_test_log.set_formatter(f);
    EXPECT_EQ(unit_test_log.get_formatter(format_custom), f);
    EXPECT_EQ(f->get_log_level(), log_warning);
    EXPECT_EQ(unit_test_log.get_stream(format_custom), &std::cerr);
    entry(log_error, "v");
    // Falls below the inherited warning level, which proves that the threshold is applied and not
    // just reported.
    entry(log_message, "m");
    EXPECT_EQ(xml.str(), "") << "the custom logger is the only one enabled";
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:3 error", "value v", "entry_finish"}));

    // An enabled custom logger is preferred over the built-in ones.
    unit_test_log.add_format(format_hrf);
    // Again the levels differ: log_message on the new formatter can only have come from the custom
    // logger, not from the readable one.
    unit_test_log.set_threshold_level(format_hrf, log_error);
    unit_test_log.set_threshold_level(format_custom, log_message);
    unit_test_log.set_stream(format_custom, out);
    lines next_calls;
    unit_test_log.set_formatter(new recorder(next_calls));
    EXPECT_EQ(unit_test_log.get_formatter(format_custom)->get_log_level(), log_message);
    EXPECT_EQ(unit_test_log.get_stream(format_custom), &out);

    // A null formatter changes nothing.
    unit_test_log.set_formatter(nullptr);
    EXPECT_NE(unit_test_log.get_formatter(format_custom), nullptr);
}

// Supplies a case and a suite to hand straight to the unit event functions. Neither is added to
// the framework tree, and the case body is not run by these tests.
class DispatcherEvents : public Dispatcher {
protected:
    static void noop() {}
    test_case tc{"tc", "t.cpp", 5, &noop};
    test_suite ts{"ts", "t.cpp", 4};
};

TEST_F(DispatcherEvents, UnitEventsReachOnlyUnitScopeLoggers) {
    for (log_level l : {log_success, log_unit_scope, log_message, log_nothing}) {
        unit_test_log.set_threshold_level(format_custom, l);
        calls.clear();
        unit_test_log.test_unit_start(tc);
        unit_test_log.test_unit_skipped(ts, "why");
        unit_test_log.test_unit_timed_out(ts);
        unit_test_log.test_unit_aborted(tc);
        unit_test_log.test_unit_finish(tc, 17);
        lines expected;
        // Lower levels are more talkative, so only log_success and log_unit_scope let unit events
        // through. Above that, not one of the five events may appear.
        if (l <= log_unit_scope)
            expected = {"unit_start tc", "unit_skipped ts why", "unit_timed_out ts", "unit_aborted tc",
                        "unit_finish tc 17"};
        EXPECT_EQ(calls, expected) << "threshold " << l;
    }
}

// No end is streamed: the unit event has to close the entry itself, so that its own line does not
// land inside the entry.
TEST_F(DispatcherEvents, UnitEventsEndTheOpenEntry) {
    unit_test_log << log::begin("f.cpp", 1) << log_error << const_string("v");
    unit_test_log.test_unit_finish(tc, 0);
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:1 error", "value v", "entry_finish", "unit_finish tc 0"}));
}

TEST_F(DispatcherEvents, StartAndFinishSkipLoggersThatLogNothing) {
    unit_test_log.test_start(3);
    unit_test_log.test_finish();
    // The number given to test_start is passed on to log_start, and the build information follows
    // it directly.
    EXPECT_EQ(calls, (lines{"log_start 3", "build_info 0", "log_finish"}));
    calls.clear();
    unit_test_log.set_threshold_level(format_custom, log_nothing);
    unit_test_log.test_start(3);
    unit_test_log.test_finish();
    EXPECT_TRUE(calls.empty());
}

TEST_F(DispatcherEvents, TestAbortedIsAFinishedMessageEntry) {
    unit_test_log.test_aborted();
    ASSERT_EQ(calls.size(), 3u);
    // The entry carries the place in the log's own source where it is written. If that statement
    // moves to another line, the number expected here must change with it. find() is used because
    // a path may precede the file name.
    EXPECT_NE(calls[0].find("unit_test_log.cpp:205 message"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1], "value Test is aborted");
    EXPECT_EQ(calls[2], "entry_finish");
}

// Pairs of thresholds bracket the level of a code. A system error passes at log_system_error and
// is dropped at log_fatal_error, so it has exactly the former level; timeouts behave the same,
// while fatal codes pass at both.
TEST_F(DispatcherEvents, ExceptionLevelFollowsItsCode) {
    struct row {
        execution_exception::error_code code;
        log_level threshold;
        bool logged;
    } const table[] = {
        {execution_exception::cpp_exception_error, log_cpp_exception, true},
        {execution_exception::cpp_exception_error, log_system_error, false},
        {execution_exception::system_error, log_system_error, true},
        {execution_exception::system_error, log_fatal_error, false},
        {execution_exception::timeout_error, log_system_error, true},
        {execution_exception::timeout_error, log_fatal_error, false},
        {execution_exception::user_fatal_error, log_system_error, true},
        {execution_exception::user_fatal_error, log_fatal_error, true},
        {execution_exception::system_fatal_error, log_fatal_error, true},
    };
    for (auto const& r : table) {
        unit_test_log.set_threshold_level(format_custom, r.threshold);
        calls.clear();
        unit_test_log.exception_caught(execution_exception(r.code, "boom", execution_exception::location("e.cpp", 8)));
        // A logged exception takes two calls, start and finish, as no context frame is set here.
        EXPECT_EQ(calls.size(), r.logged ? 2u : 0u) << "code " << r.code << " threshold " << r.threshold;
    }
}

TEST_F(DispatcherEvents, ExceptionCarriesCheckpointAndContextUntilTheUnitFinishes) {
    unit_test_log.set_checkpoint("c.cpp", 12, "here");
    framework::add_context(lazy_ostream::instance() << "frame", false);
    unit_test_log << log::begin("f.cpp", 1) << log_error << const_string("open");
    execution_exception const ex(execution_exception::cpp_exception_error, "boom", execution_exception::location("e.cpp", 8));
    // Arrives while an entry is open. That entry is closed first, prints the frame and drops it
    // because it is not sticky, so nothing of the context is left for the exception.
    unit_test_log.exception_caught(ex);
    EXPECT_EQ(calls, (lines{"entry_start f.cpp:1 error", "value open", "context_start 4", "frame frame",
                            "context_finish", "entry_finish", "exception_start boom cp=c.cpp:12:here",
                            "exception_finish"}))
        << "the open entry takes the frame; the exception comes after it";
    calls.clear();

    // With no entry open, the frame goes to the exception and is printed between its start and
    // finish. The checkpoint is still the one set at the beginning.
    framework::add_context(lazy_ostream::instance() << "second", false);
    unit_test_log.exception_caught(ex);
    EXPECT_EQ(calls, (lines{"exception_start boom cp=c.cpp:12:here", "context_start 5", "frame second",
                            "context_finish", "exception_finish"}));
    EXPECT_TRUE(framework::get_context().is_empty()) << "the exception cleared the non-sticky frame";
    calls.clear();

    unit_test_log.test_unit_finish(tc, 1);
    unit_test_log.exception_caught(ex);
    EXPECT_EQ(calls, (lines{"unit_finish tc 1", "exception_start boom cp=:0:", "exception_finish"}));
}

}  // namespace
