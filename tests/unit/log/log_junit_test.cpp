// The JUnit formatter: what it collects per unit, and the document it writes from
// the collected records and the results collector's records.
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output/junit_log_formatter.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/test_tree.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace vexil;
using namespace vexil::unit_test;
using vexil::unit_test::output::junit_log_formatter;
using entry_t = vexil::unit_test::output::ut_detail::junit_log_helper::assertion_entry;

namespace {

using fmt = unit_test_log_formatter;

// Opens the formatter's collected state to the tests, so records can be checked directly without
// writing a document first.
struct junit : junit_log_formatter {
    using junit_log_formatter::internal_level;
    using junit_log_formatter::runner_log;
    using junit_log_formatter::unit_logs;
};

void noop() {}

log_entry_data entry_at(char const* file, std::size_t line) {
    log_entry_data d;
    d.file_name = file;
    d.line_num = line;
    return d;
}

// Plays one complete log entry, adding a context when frame is not null. The records end up inside
// f, so the stream is a throwaway whose one purpose is to show that nothing was written.
void entry(junit& f, fmt::log_entry_types k, char const* file, std::size_t line, char const* text,
           char const* frame = nullptr) {
    std::ostringstream os;
    f.log_entry_start(os, entry_at(file, line), k);
    f.log_entry_value(os, text);
    if (frame) {
        // The context level is log_error whatever k is; whether the frame is kept must depend on
        // the level filter applied to the entry itself.
        f.entry_context_start(os, log_error);
        f.log_entry_context(os, log_error, frame);
        f.entry_context_finish(os, log_error);
    }
    f.log_entry_finish(os);
    EXPECT_EQ(os.str(), "") << "nothing is written while the tests run";
}

// Microseconds become seconds with six significant digits, no trailing zeros and no exponent. So
// 1234567 is 1.234567 and rounds to 1.23457, 9999995 rounds up to 10, and UINT64_MAX is still
// written out in full with zeros.
TEST(JunitTime, PlainDecimalSeconds) {
    struct row {
        std::uint64_t us;
        char const* text;
    } const table[] = {
        {0, "0"},           {1, "0.000001"},         {15, "0.000015"},    {1500, "0.0015"},
        {250000, "0.25"},   {1000000, "1"},          {2500000, "2.5"},    {1234567, "1.23457"},
        {123456789, "123.457"}, {999999999999ull, "1000000"}, {1234567890123ull, "1234570"},
        {999999, "0.999999"},   {9999995, "10"},         {UINT64_MAX, "18446700000000"},
    };
    for (auto const& r : table) EXPECT_EQ(output::junit_time(r.us), r.text) << r.us;
}

// There are two levels: the one set by the caller is kept inside as the formatter's own filter,
// while the one reported outwards stays at log_success. Levels from log_error upwards are all
// stored as log_error, so failures cannot be filtered out.
TEST(JunitCollection, OwnLevelFilter) {
    struct row {
        log_level set;
        log_level stored;
    } const table[] = {
        {log_success, log_success}, {log_unit_scope, log_success}, {log_message, log_message},
        {log_warning, log_warning}, {log_error, log_error},        {log_cpp_exception, log_error},
        {log_fatal_error, log_error}, {log_nothing, log_error},
    };
    for (auto const& r : table) {
        junit f;
        f.set_log_level(r.set);
        EXPECT_EQ(f.internal_level, r.stored) << r.set;
        EXPECT_EQ(f.get_log_level(), log_success) << "the dispatcher must route everything here";
    }
    // Without any set_log_level call the filter starts at log_message, which lets messages through
    // but not info entries.
    EXPECT_EQ(junit().internal_level, log_message);
}

// Feeds similar entries to three formatters with different filters. No unit has been started, so
// the records go to runner_log.
TEST(JunitCollection, RecordsByLevel) {
    junit f;
    f.set_log_level(log_error);
    entry(f, fmt::entry_info, "a.cpp", 1, "passed");
    entry(f, fmt::entry_message, "a.cpp", 2, "msg");
    // The warning carries a frame as well; neither may leave a trace at log_error.
    entry(f, fmt::entry_warning, "a.cpp", 3, "warn", "frame");
    entry(f, fmt::entry_error, "dir/a.cpp", 4, "check x has failed", "i = 1");
    // A backslash counts as a directory separator too: "dir\b.cpp" is recorded as b.cpp, just as
    // "dir/a.cpp" becomes a.cpp.
    entry(f, fmt::entry_fatal_error, "dir\\b.cpp", 5, "critical");
    // ASSERT, because the lines below index the entries and must not run on a shorter list.
    ASSERT_EQ(f.runner_log.entries.size(), 2u) << "only failures pass the default level";
    entry_t const& e = f.runner_log.entries[0];
    EXPECT_EQ(e.kind, entry_t::kind_failure);
    EXPECT_EQ(e.attr_message, "failure");
    EXPECT_EQ(e.attr_type, "assertion error");
    // The context adds its own heading, an indented quoted frame and one more line break at the
    // end than the record without context further down.
    EXPECT_EQ(e.output,
              "ASSERTION FAILURE:\n- file   : a.cpp\n- line   : 4\n- message: check x has failed\n- context:\n"
              "  - 'i = 1'\n\n\n");
    // A fatal error shares the failure heading with a plain one; the type attribute is what tells
    // them apart.
    EXPECT_EQ(f.runner_log.entries[1].attr_type, "fatal error");
    EXPECT_EQ(f.runner_log.entries[1].output, "ASSERTION FAILURE:\n- file   : b.cpp\n- line   : 5\n- message: critical\n\n");

    junit all;
    all.set_log_level(log_success);
    entry(all, fmt::entry_info, "a.cpp", 1, "passed");
    entry(all, fmt::entry_message, "a.cpp", 2, "msg");
    entry(all, fmt::entry_warning, "a.cpp", 3, "warn");
    ASSERT_EQ(all.runner_log.entries.size(), 3u);
    // Info, message and warning entries become the same kind of record with the same attributes.
    // The heading in the output text is the one thing that keeps them distinct.
    for (auto const& x : all.runner_log.entries) {
        EXPECT_EQ(x.kind, entry_t::kind_info);
        EXPECT_EQ(x.attr_message, "info");
        EXPECT_EQ(x.attr_type, "message");
    }
    EXPECT_EQ(all.runner_log.entries[0].output, "INFO:\n- file   : a.cpp\n- line   : 1\n- message: passed\n\n");
    EXPECT_EQ(all.runner_log.entries[1].output, "MESSAGE:\n- file   : a.cpp\n- line   : 2\n- message: msg\n\n");
    EXPECT_EQ(all.runner_log.entries[2].output, "WARNING:\n- file   : a.cpp\n- line   : 3\n- message: warn\n\n");

    junit warn;
    warn.set_log_level(log_warning);
    // This entry falls below the filter but still sends its value and context. If either were
    // kept, it would appear in the warning recorded next.
    entry(warn, fmt::entry_message, "a.cpp", 2, "msg", "ctx");
    entry(warn, fmt::entry_warning, "a.cpp", 3, "warn");
    ASSERT_EQ(warn.runner_log.entries.size(), 1u) << "a filtered entry drops its values and context too";
    EXPECT_EQ(warn.runner_log.entries[0].output, "WARNING:\n- file   : a.cpp\n- line   : 3\n- message: warn\n\n");
}

// First checks the type text for each error code listed, using an exception with no function or
// checkpoint, then one record with all the parts present.
TEST(JunitCollection, ExceptionRecords) {
    struct row {
        execution_exception::error_code code;
        char const* type;
    } const table[] = {
        {execution_exception::no_error, "no error"},
        {execution_exception::user_error, "user, assert() or CRT error"},
        {execution_exception::cpp_exception_error, "uncaught exception"},
        {execution_exception::system_error, "system error"},
        {execution_exception::timeout_error, "execution timeout"},
        {execution_exception::user_fatal_error, "user fatal error"},
        {execution_exception::system_fatal_error, "system fatal error"},
    };
    log_checkpoint_data no_cp;
    for (auto const& r : table) {
        // A new formatter per code, so entries[0] is the record for this row.
        junit f;
        std::ostringstream os;
        // The location has no function name, so the record must have no "- function" line.
        f.log_exception_start(os, no_cp, execution_exception(r.code, "msg", execution_exception::location("e.cpp", 2)));
        f.log_exception_finish(os);
        ASSERT_EQ(f.runner_log.entries.size(), 1u);
        EXPECT_EQ(f.runner_log.entries[0].attr_type, r.type);
        EXPECT_EQ(f.runner_log.entries[0].attr_message, "unexpected exception");
        EXPECT_EQ(f.runner_log.entries[0].kind, entry_t::kind_error);
        EXPECT_EQ(f.runner_log.entries[0].output,
                  "UNCAUGHT EXCEPTION:\n- file: e.cpp\n- line: 2\n\n\nEXCEPTION STACK TRACE: --------------\nmsg\n"
                  "-------------------------------------");
    }

    junit f;
    std::ostringstream os;
    log_checkpoint_data cp;
    cp.file_name = "x/c.cpp";
    cp.line_num = 12;
    cp.message = "step 2";
    // Both paths are cut to the file name: dir/e.cpp in the exception part and x/c.cpp in the
    // checkpoint part.
    f.log_exception_start(os, cp,
                          execution_exception(execution_exception::cpp_exception_error, "std::runtime_error: boom",
                                              execution_exception::location("dir/e.cpp", 20, "void top()")));
    // The context arrives before log_exception_finish and is appended after the checkpoint, so the
    // record has a fixed order: exception, checkpoint, context.
    f.entry_context_start(os, log_cpp_exception);
    f.log_entry_context(os, log_cpp_exception, "i = 3");
    f.entry_context_finish(os, log_cpp_exception);
    f.log_exception_finish(os);
    ASSERT_EQ(f.runner_log.entries.size(), 1u);
    EXPECT_EQ(f.runner_log.entries[0].output,
              "UNCAUGHT EXCEPTION:\n- function: \"void top()\"\n- file: e.cpp\n- line: 20\n\n\n"
              "EXCEPTION STACK TRACE: --------------\nstd::runtime_error: boom\n-------------------------------------"
              "\n\nLast checkpoint:\n- message: \"step 2\"\n- file: c.cpp\n- line: 12\n\n\nCONTEXT:\n- 'i = 3'\n");
}

// Follows where records go as units open and close: to the runner before the first start and after
// the last finish, and otherwise to the unit started last and not yet finished.
TEST(JunitCollection, RecordsLandInTheInnermostUnit) {
    // The units are not linked with add(); the nesting comes purely from the order of the start
    // and finish calls.
    test_suite ts{"s", "s.cpp", 1};
    test_suite inner{"inner", "s.cpp", 2};
    test_case tc{"c", "t.cpp", 3, &noop};
    junit f;
    std::ostringstream os;
    f.set_log_level(log_error);
    f.log_start(os, 1);
    entry(f, fmt::entry_error, "a.cpp", 1, "before");
    f.test_unit_start(os, ts);
    entry(f, fmt::entry_error, "a.cpp", 2, "in suite fixture");
    f.test_unit_start(os, tc);
    entry(f, fmt::entry_error, "a.cpp", 3, "in case");
    // A timeout on a test case adds no record of its own, so its log keeps the single error from
    // the line above.
    f.test_unit_timed_out(os, tc);
    f.test_unit_finish(os, tc, 1);
    // Never started, yet the skip must create a log for it that holds the reason and no entries.
    f.test_unit_skipped(os, inner, "because");
    f.test_unit_timed_out(os, ts);
    f.test_unit_finish(os, ts, 1);
    entry(f, fmt::entry_error, "a.cpp", 4, "after");

    ASSERT_EQ(f.runner_log.entries.size(), 2u);
    // The three logs belong to ts, tc and inner. The two runner records are "before" and "after".
    ASSERT_EQ(f.unit_logs.size(), 3u);
    EXPECT_EQ(f.unit_logs[tc.id].entries.size(), 1u) << "a timed-out test case gets no extra record";
    ASSERT_EQ(f.unit_logs[ts.id].entries.size(), 2u);
    // Index 1, because the error from the suite fixture was recorded before the timeout.
    entry_t const& t = f.unit_logs[ts.id].entries[1];
    EXPECT_EQ(t.attr_message, "test-suite time out");
    EXPECT_EQ(t.attr_type, "execution timeout");
    EXPECT_EQ(t.output, "the current suite exceeded the allocated execution time");
    EXPECT_EQ(t.kind, entry_t::kind_error);
    EXPECT_EQ(f.unit_logs[inner.id].skip_reason, "because");
    EXPECT_TRUE(f.unit_logs[inner.id].entries.empty());

    // A second log_start must drop everything from the previous run; otherwise old records would
    // turn up in the next document.
    f.log_start(os, 1);
    EXPECT_TRUE(f.unit_logs.empty());
    EXPECT_TRUE(f.runner_log.entries.empty());
}

// Default file names are relative, so each test runs inside its own temporary directory, where it
// decides which names are taken. The master test suite is global, so its name is saved and put
// back.
class JunitDefaultFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/log_junit_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Must run before chdir, or TearDown would have no way back to the original directory.
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        saved_name = framework::master_test_suite().name;
    }
    void TearDown() override {
        framework::master_test_suite().name = saved_name;
        // Leaves the temporary directory before deleting it. If that fails, ASSERT stops here and
        // rm is not run.
        ASSERT_EQ(chdir(old), 0);
        std::string cmd = "rm -rf " + dir;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // The temporary stream is closed at the end of the statement, so the file exists before the
    // next probe looks for it.
    static void touch(std::string const& name) { std::ofstream(name) << "x"; }

    std::string dir;
    std::string saved_name;
    char old[4096];
};

TEST_F(JunitDefaultFile, NameIsSanitizedAndProbed) {
    junit_log_formatter f;
    // Slash, colon, space, quote and backslash each become an underscore. The space and the quote
    // are neighbours, which gives the double underscore in the expected name.
    framework::master_test_suite().name = "a/b:c \"d\\e";
    EXPECT_EQ(f.get_default_stream_description(), "a_b_c__d_e.xml");

    // Each name given is claimed (created), so the next call never gives it again.
    framework::master_test_suite().name = "mod";
    EXPECT_EQ(f.get_default_stream_description(), "mod.xml");
    EXPECT_EQ(f.get_default_stream_description(), "mod_0.xml") << "a claimed name is taken";
    // Created while mod_1 is still free, so the next call gives mod_1 and the one after it has to
    // step over mod_2 to mod_3.
    touch("mod_2.xml");
    EXPECT_EQ(f.get_default_stream_description(), "mod_1.xml");
    EXPECT_EQ(f.get_default_stream_description(), "mod_3.xml") << "an existing file is skipped";
    // Together with the names claimed so far this fills 0 to 99, so the first free number has
    // three digits.
    for (int i = 4; i < 100; ++i) touch("mod_" + std::to_string(i) + ".xml");
    EXPECT_EQ(f.get_default_stream_description(), "mod_100.xml") << "past _99 the numbering goes on";
}

// Drives the formatter and the results collector with the same events.
struct run_driver {
    junit f;
    std::ostringstream os;
    // The collector is a singleton shared by the tests in this program, so a test calls test_start
    // on it before its first unit.
    results_collector_t& rc = results_collector_t::instance();

    void start(test_unit const& u) {
        rc.test_unit_start(u);
        f.test_unit_start(os, u);
    }
    void finish(test_unit const& u, std::uint64_t us) {
        rc.test_unit_finish(u, us);
        f.test_unit_finish(os, u, us);
    }
    // Empties the stream first, so the result holds just what log_finish writes.
    std::string document() {
        os.str("");
        f.log_finish(os);
        return os.str();
    }
};

// No unit is started, so log_finish writes a fixed document that reports a set-up error. The entry
// recorded before it does not appear in that text.
TEST(JunitDocument, NoUnitLogged) {
    junit f;
    std::ostringstream os;
    f.log_start(os, 0);
    entry(f, fmt::entry_error, "a.cpp", 1, "lost");
    f.log_finish(os);
    EXPECT_EQ(os.str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites errors=\"1\"><testsuite tests=\"1\" errors=\"1\" "
              "failures=\"0\" name=\"vexil-test-framework\"><testcase assertions=\"1\" name=\"test-setup\"><system-out>Incorrect "
              "setup: no test case executed</system-out></testcase></testsuite></testsuites>");
}

// A full run with a nested case, a failing case, a disabled case and messages outside any unit.
// Root becomes the testsuite element, and the cases follow in tree order.
TEST(JunitDocument, CasesFailuresSkipsAndRunnerMessages) {
    test_suite root{"root", "r.cpp", 1};
    test_suite my{"my suite", "s.cpp", 2};
    test_case c1{"c1", "t.cpp", 5, &noop};
    test_case top{"top", "t.cpp", 9, &noop};
    test_case off{"off", "t.cpp", 11, &noop};
    root.add(&my);
    my.add(&c1);
    root.add(&top);
    root.add(&off);
    top.description = "the top one";
    // Nothing here runs the framework, so the test sets the status itself. The casts give all
    // pointers one type, which the braced list needs to be deduced.
    for (test_unit* u : {static_cast<test_unit*>(&root), static_cast<test_unit*>(&my), static_cast<test_unit*>(&c1),
                         static_cast<test_unit*>(&top)})
        u->effective_status = test_unit::status_enabled;
    // This case is never started, but it must still appear, with time 0, a skipped element and the
    // reason it was disabled.
    off.effective_status = test_unit::status_disabled;

    run_driver d;
    // At this level the message and warning entries are kept and the info entry in c1 is dropped.
    d.f.set_log_level(log_message);
    d.f.log_start(d.os, 3);
    d.f.log_build_info(d.os, false);
    d.rc.test_start(3);
    // Logged before root starts, so it belongs to the runner and is written at the end of the
    // document, not inside a test case.
    entry(d.f, fmt::entry_message, "m.cpp", 1, "before");
    d.start(root);
    d.start(my);
    d.start(c1);
    entry(d.f, fmt::entry_info, "t.cpp", 6, "filtered out");
    entry(d.f, fmt::entry_message, "a/b/t.cpp", 6, "hello");
    // 1500 microseconds appear as time="0.0015". The class name is the enclosing suite without
    // root, with its space replaced: "my_suite".
    d.finish(c1, 1500);
    d.finish(my, 2000);
    d.start(top);
    // The record goes to the formatter alone. The assertions and failures attributes come from the
    // collector, which was not told of it, so both stay 0 although a failure element is written.
    entry(d.f, fmt::entry_error, "t.cpp", 10, "check a == b has failed [1 != 2]", "i = 3");
    log_checkpoint_data cp;
    cp.file_name = "c.cpp";
    cp.line_num = 12;
    // "]]>" would close a CDATA section early, so the document splits it over two sections:
    // "]]]]><![CDATA[>". The angle brackets of <boom> below need no such treatment.
    cp.message = "step ]]> 2";
    d.f.log_exception_start(d.os, cp,
                            execution_exception(execution_exception::cpp_exception_error, "std::runtime_error: <boom>",
                                                execution_exception::location("dir/e.cpp", 20, "void top()")));
    d.f.log_exception_finish(d.os);
    // Tells the collector about the abort; this is what the errors="1" in the header reflects.
    d.rc.test_unit_aborted(top);
    d.finish(top, 15);
    d.finish(root, 5000);
    // Root is finished, so this goes to the runner again and shares one system-out element with
    // the "before" message.
    entry(d.f, fmt::entry_warning, "w.cpp", 2, "after");

    EXPECT_EQ(d.document(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuite tests=\"3\" skipped=\"1\" errors=\"1\" failures=\"0\" id=\"0\" name=\"root\" time=\"0.005\">\n"
              "<testcase assertions=\"0\" classname=\"my_suite\" name=\"c1\" time=\"0.0015\">\n"
              "<system-out><![CDATA[MESSAGE:\n- file   : t.cpp\n- line   : 6\n- message: hello\n\n]]></system-out>\n"
              "</testcase>\n"
              "<testcase assertions=\"0\" name=\"top\" time=\"0.000015\">\n"
              "<failure message=\"failure\" type=\"assertion error\"><![CDATA[\nASSERTION FAILURE:\n- file   : t.cpp\n"
              "- line   : 10\n- message: check a == b has failed [1 != 2]\n- context:\n  - 'i = 3'\n\n\n]]></failure>"
              "<error message=\"unexpected exception\" type=\"uncaught exception\"><![CDATA[\nUNCAUGHT EXCEPTION:\n"
              "- function: \"void top()\"\n- file: e.cpp\n- line: 20\n\n\nEXCEPTION STACK TRACE: --------------\n"
              "std::runtime_error: <boom>\n-------------------------------------\n\nLast checkpoint:\n"
              "- message: \"step ]]]]><![CDATA[> 2\"\n- file: c.cpp\n- line: 12\n]]></error>"
              "<system-err><![CDATA[Failures detected in:\n- test case: root/top 'the top one'\n- file: t.cpp\n"
              "- line: 9\n]]></system-err>\n"
              "</testcase>\n"
              "<testcase assertions=\"0\" name=\"off\" time=\"0\">\n"
              "<skipped/>\n"
              "<system-out><![CDATA[Test case disabled because of the following chain of decision:\n"
              "- disabled test unit: 'root/off'\n- reason: '']]></system-out>\n"
              "</testcase>\n"
              "<system-out><![CDATA[MESSAGE:\n- file   : m.cpp\n- line   : 1\n- message: before\n\n"
              "WARNING:\n- file   : w.cpp\n- line   : 2\n- message: after\n\n]]></system-out>\n"
              "</testsuite>");
}

// Suites have no element of their own inside the document. One that holds records is written as an
// extra test case whose name says what happened, and one without records is left out.
TEST(JunitDocument, SuitePseudoCasesAndBuildInfo) {
    test_suite root{"root 2", "r.cpp", 1};
    test_suite fx{"fx", "f.cpp", 2};
    test_case in{"in", "f.cpp", 4, &noop};
    test_suite slow{"slow", "f.cpp", 8};
    test_suite quiet{"quiet", "f.cpp", 9};
    root.add(&fx);
    fx.add(&in);
    root.add(&slow);
    root.add(&quiet);
    for (test_unit* u : {static_cast<test_unit*>(&root), static_cast<test_unit*>(&fx), static_cast<test_unit*>(&in),
                         static_cast<test_unit*>(&slow), static_cast<test_unit*>(&quiet)})
        u->effective_status = test_unit::status_enabled;

    run_driver d;
    d.f.set_log_level(log_error);
    d.f.log_start(d.os, 1);
    // True here asks for the properties block, which the previous test leaves out by passing
    // false.
    d.f.log_build_info(d.os, true);
    d.rc.test_start(1);
    d.start(root);
    d.start(fx);
    log_checkpoint_data no_cp;
    // fx is open and its case has not started, so the record belongs to the suite and is written
    // as "fx-setup-teardown".
    d.f.log_exception_start(d.os, no_cp,
                            execution_exception(execution_exception::cpp_exception_error, "setup failed",
                                                execution_exception::location("f.cpp", 3)));
    d.rc.test_unit_aborted(fx);
    // The case still gets its own element with no error in it, because the exception stays with
    // the suite.
    d.start(in);
    d.finish(in, 100);
    d.finish(fx, 250);
    d.start(slow);
    // Both sides are told: the formatter adds the timeout record that yields
    // "slow-timed-execution", and the collector marks the suite as failed.
    d.rc.test_unit_timed_out(slow);
    d.f.test_unit_timed_out(d.os, slow);
    d.finish(slow, 3000000);
    // Started and finished with nothing logged, so the expected document does not mention it.
    d.start(quiet);
    d.finish(quiet, 1);
    // 1234567 microseconds are rounded to six digits, so the header reads time="1.23457".
    d.finish(root, 1234567);

    // Builds the expected property line from the running build's own values, so the test does not
    // depend on the platform or compiler.
    auto prop = [](char const* k, std::string const& v) {
        return std::string("<property name=\"") + k + "\" value=\"" + v + "\" />\n";
    };
    EXPECT_EQ(d.document(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuite tests=\"3\" skipped=\"0\" errors=\"0\" failures=\"1\" id=\"0\" name=\"root_2\" "
              "time=\"1.23457\">\n"
              "<properties>\n" +
                  prop("platform", build_info::platform()) + prop("compiler", build_info::compiler()) +
                  prop("stl", build_info::stl()) + prop("vexil", build_info::version()) +
                  "</properties>\n"
                  "<testcase assertions=\"1\" name=\"fx-setup-teardown\" time=\"0.00025\">\n"
                  "<error message=\"unexpected exception\" type=\"uncaught exception\"><![CDATA[\nUNCAUGHT EXCEPTION:\n"
                  "- file: f.cpp\n- line: 3\n\n\nEXCEPTION STACK TRACE: --------------\nsetup failed\n"
                  "-------------------------------------]]></error>"
                  "<system-err><![CDATA[Failures detected in:\n- test suite: root 2/fx\n]]></system-err>\n"
                  "</testcase>\n"
                  "<testcase assertions=\"0\" classname=\"fx\" name=\"in\" time=\"0.0001\">\n"
                  "</testcase>\n"
                  "<testcase assertions=\"1\" name=\"slow-timed-execution\" time=\"3\">\n"
                  "<error message=\"test-suite time out\" type=\"execution timeout\"><![CDATA[\nthe current suite "
                  "exceeded the allocated execution time]]></error>"
                  "<system-err><![CDATA[Failures detected in:\n- test suite: root 2/slow\n]]></system-err>\n"
                  "</testcase>\n"
                  "</testsuite>");
}

}  // namespace
