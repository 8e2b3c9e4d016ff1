// The framework's parameter set driven through runtime_config::init: values,
// precedence of command line over environment over defaults, help/usage/
// version requests and the messages of every kind of input error.
#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include "escape_codes.hpp"
#include "init_runner.hpp"
#include "random_tokens.hpp"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rc = vexil::unit_test::runtime_config;
namespace fw = vexil::unit_test::framework;
using namespace vexil::unit_test;
using strings = std::vector<std::string>;

namespace {

using namespace escape_codes;

using init_runner::clear_framework_environment;
using init_runner::init_result;
using init_runner::run_init;

// Returns a reference into the store that the latest run_init filled, so read a value before the
// next run replaces it. T has to be exactly the stored type: get refuses another type, even one of
// the same size, and also refuses a name without an argument.
template <typename T>
T const& arg(std::string const& name) {
    return rc::argument_store().get<T>(name);
}

// Starts with two line feeds, so it can be appended directly to text that doesn't end its last
// line. The parameter usage texts below do end theirs, and so get a second blank line before
// "Use".
std::string const use_lines_coloured = "\n\n  Use\n      " + green + "prog --help" + reset + "\n  or  " + green +
                                       "prog --help=<parameter name>" + reset +
                                       "\n  for detailed help on Vexil.Test parameters.\n";
std::string const use_lines_plain =
    "\n\n  Use\n      prog --help\n  or  prog --help=<parameter name>\n  for detailed help on Vexil.Test "
    "parameters.\n";

// Has to stay below use_lines_coloured: strings at namespace scope in one file are constructed in
// the order of their definitions, and this one copies the other's text.
std::string const general_usage_coloured =
    "\n  The program 'prog' is a Vexil.Test module containing unit tests." + bright + "\n\n  Usage\n    " + reset +
    green + "prog [Vexil.Test argument]... " + reset + yellow + "[-- [custom test module argument]...]" + reset +
    use_lines_coloured;

// What a stream that is no terminal gets when colour is left to the default.
std::string without_escapes(std::string text) {
    // Removes each sequence from the escape character through the next 'm', which must be there.
    // With "\x1B[32mprog", at is 0 and 'm' is at 4, so 4 + 1 - 0 = 5 characters go and "prog"
    // stays. The search resumes at the same index because the following text has moved there.
    for (std::size_t at = text.find('\x1B'); at != std::string::npos; at = text.find('\x1B', at))
        text.erase(at, text.find('m', at) + 1 - at);
    return text;
}

// Colour left to the default: the captured stream is no terminal.
std::string const general_usage_plain =
    "\n  The program 'prog' is a Vexil.Test module containing unit tests.\n\n  Usage\n    prog [Vexil.Test "
    "argument]... [-- [custom test module argument]...]" +
    use_lines_plain;

// The names as usage and help print them, shared by the long and the short form. They aren't the
// enumerator names: the rows below expect "all" to give log_success and "test_suite" to give
// log_unit_scope.
std::string const log_level_values =
    "<all|success|test_suite|unit_scope|message|warning|error|cpp_exception|system_error|fatal_error|nothing>";

}  // namespace

// ---------------------------------------------------------------------------
// Values

TEST(RuntimeConfig, DefaultsWithoutArgumentsOrEnvironment) {
    // A result of -1 means that init returned normally and tests would run; 0 and 200 belong to
    // the two exceptions that end a run, for information requests and for input errors. The
    // assertion is fatal because the store is worth reading only after a normal return.
    init_result r = run_init({});
    ASSERT_EQ(r.rc, -1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.argv, strings{"./bin/prog"});

    // A default is stored like any given argument, so get works for these parameters although
    // nothing was passed.
    EXPECT_EQ(arg<log_level>(rc::vxrt_log_level), log_error);
    EXPECT_EQ(arg<report_level>(rc::vxrt_report_level), report_confirm);
    EXPECT_EQ(arg<output_format>(rc::vxrt_log_format), format_hrf);
    EXPECT_EQ(arg<output_format>(rc::vxrt_report_format), format_hrf);
    // format_invalid is the stored mark for "no listing requested". A bare --list_content stores
    // format_hrf instead, so the two cases stay distinguishable.
    EXPECT_EQ(arg<output_format>(rc::vxrt_list_content), format_invalid);
    EXPECT_TRUE(arg<strings>(rc::vxrt_run_filters).empty());
    EXPECT_TRUE(arg<strings>(rc::vxrt_combined_logger).empty());
    // Zero is the value without any argument, while a bare --random stores 1.
    EXPECT_EQ(arg<std::uint32_t>(rc::vxrt_random_seed), 0u);
    EXPECT_EQ(arg<std::uint64_t>(rc::vxrt_detect_mem_leaks), 1u);
    EXPECT_EQ(arg<std::string>(rc::vxrt_report_mem_leaks), "");

    // The list holds addresses, so the loop copies no strings and a failure can still print the
    // parameter's name.
    for (auto const* name : {&rc::vxrt_catch_sys_errors, &rc::vxrt_color_output, &rc::vxrt_result_code,
                             &rc::vxrt_use_alt_stack})
        EXPECT_TRUE(arg<bool>(*name)) << *name;
    for (auto const* name : {&rc::vxrt_auto_start_dbg, &rc::vxrt_build_info, &rc::vxrt_detect_fp_except,
                             &rc::vxrt_list_labels, &rc::vxrt_save_test_pattern, &rc::vxrt_show_progress,
                             &rc::vxrt_wait_for_debugger, &rc::vxrt_usage, &rc::vxrt_version})
        EXPECT_FALSE(arg<bool>(*name)) << *name;
    EXPECT_FALSE(rc::save_pattern());

    // These parameters have no default, so no argument exists for them after init. Code that reads
    // them has to ask has first, because get throws for a missing argument.
    for (auto const* name : {&rc::vxrt_help, &rc::vxrt_log_sink, &rc::vxrt_report_sink, &rc::vxrt_output_format,
                             &rc::vxrt_break_exec_path})
        EXPECT_FALSE(rc::argument_store().has(*name)) << *name;
}

TEST(RuntimeConfig, NameConstants) {
    // Pins the text behind each constant, since users type it and the identifiers don't always
    // match it: vxrt_combined_logger is "logger" and vxrt_random_seed is "random". Dereferencing
    // the first member compares a std::string with the literal, by content and not by address.
    std::pair<std::string const*, char const*> const names[] = {
        {&rc::vxrt_auto_start_dbg, "auto_start_dbg"},   {&rc::vxrt_break_exec_path, "break_exec_path"},
        {&rc::vxrt_build_info, "build_info"},           {&rc::vxrt_catch_sys_errors, "catch_system_errors"},
        {&rc::vxrt_color_output, "color_output"},       {&rc::vxrt_detect_fp_except, "detect_fp_exceptions"},
        {&rc::vxrt_detect_mem_leaks, "detect_memory_leaks"}, {&rc::vxrt_list_content, "list_content"},
        {&rc::vxrt_list_labels, "list_labels"},         {&rc::vxrt_log_format, "log_format"},
        {&rc::vxrt_log_level, "log_level"},             {&rc::vxrt_log_sink, "log_sink"},
        {&rc::vxrt_combined_logger, "logger"},          {&rc::vxrt_output_format, "output_format"},
        {&rc::vxrt_random_seed, "random"},              {&rc::vxrt_report_format, "report_format"},
        {&rc::vxrt_report_level, "report_level"},       {&rc::vxrt_report_mem_leaks, "report_memory_leaks_to"},
        {&rc::vxrt_report_sink, "report_sink"},         {&rc::vxrt_result_code, "result_code"},
        {&rc::vxrt_run_filters, "run_test"},            {&rc::vxrt_save_test_pattern, "save_pattern"},
        {&rc::vxrt_show_progress, "show_progress"},     {&rc::vxrt_use_alt_stack, "use_alt_stack"},
        {&rc::vxrt_wait_for_debugger, "wait_for_debugger"}, {&rc::vxrt_help, "help"},
        {&rc::vxrt_usage, "usage"},                     {&rc::vxrt_version, "version"},
    };
    for (auto const& n : names) EXPECT_EQ(*n.first, n.second);
}

TEST(RuntimeConfig, CommandLineValues) {
    // Each row names what it checks; the lambda below reads it back.
    auto value_of = [](std::string const& what) -> std::string {
        // Turns the stored argument into text so that rows of different value types fit one table.
        // The enumerations convert to integers here, and the rows build their expected text with
        // the same std::to_string call, so no enumerator's number is written down.
        auto& s = rc::argument_store();
        if (what == "random") return std::to_string(s.get<std::uint32_t>(rc::vxrt_random_seed));
        if (what == "log_level") return std::to_string(s.get<log_level>(rc::vxrt_log_level));
        if (what == "report_level") return std::to_string(s.get<report_level>(rc::vxrt_report_level));
        if (what == "list_content") return std::to_string(s.get<output_format>(rc::vxrt_list_content));
        if (what == "log_format") return std::to_string(s.get<output_format>(rc::vxrt_log_format));
        // The brackets separate a stored empty string, "[]", from no argument at all, "absent".
        if (what == "help") return s.has(rc::vxrt_help) ? "[" + s.get<std::string>(rc::vxrt_help) + "]" : "absent";
        if (what == "color_output") return s.get<bool>(rc::vxrt_color_output) ? "true" : "false";
        if (what == "show_progress") return s.get<bool>(rc::vxrt_show_progress) ? "true" : "false";
        if (what == "detect_memory_leaks") return std::to_string(s.get<std::uint64_t>(rc::vxrt_detect_mem_leaks));
        if (what == "log_sink") return s.get<std::string>(rc::vxrt_log_sink);
        std::string out;
        // Any name not handled above ends here, and all but run_test read the logger list. A row
        // for another parameter therefore needs its own branch. The brackets show where elements
        // end: two filters give "[a][b]", one filter "a:b" would give "[a:b]".
        for (auto const& v : s.get<strings>(what == "run_test" ? rc::vxrt_run_filters : rc::vxrt_combined_logger))
            out += "[" + v + "]";
        return out;
    };
    struct expectation {
        strings args;
        char const* what;
        std::string value;
    };
    // Covers the accepted spellings: a unique beginning of a name (--rand, --no_col), a detached
    // value after "-l" or after a trailing "=", the built-in "////name:value" form and the negated
    // form. The "-p -l all" pair of rows checks that -p doesn't swallow the next argument as its
    // value. The logger row stays one element, as init doesn't split it at the colon.
    expectation const rows[] = {
        {{"--rand=5"}, "random", "5"},
        {{"--random"}, "random", "1"},
        {{"-l", "all"}, "log_level", std::to_string(log_success)},
        {{"--log_level=", "all"}, "log_level", std::to_string(log_success)},
        {{"--log_level=test_suite"}, "log_level", std::to_string(log_unit_scope)},
        {{"////log_level:all"}, "log_level", std::to_string(log_success)},
        {{"-r", "no"}, "report_level", std::to_string(report_none)},
        {{"--list_content"}, "list_content", std::to_string(format_hrf)},
        {{"--list_content=DOT"}, "list_content", std::to_string(format_dot)},
        {{"--log_format=CLF"}, "log_format", std::to_string(format_hrf)},
        {{"-f", "JUNIT"}, "log_format", std::to_string(format_junit)},
        {{"--help"}, "help", "[]"},
        {{"--color_output"}, "color_output", "true"},
        {{"--no_color_output"}, "color_output", "false"},
        {{"--no_col"}, "color_output", "false"},
        {{"-x", "no"}, "color_output", "false"},
        {{"-p"}, "show_progress", "true"},
        {{"-p", "-l", "all"}, "log_level", std::to_string(log_success)},
        {{"-p", "-l", "all"}, "show_progress", "true"},
        {{"--detect_memory_leaks"}, "detect_memory_leaks", "1"},
        {{"--detect_memory_leaks=0"}, "detect_memory_leaks", "0"},
        {{"-k", "stderr"}, "log_sink", "stderr"},
        {{"--run_test=a", "--run_test=b"}, "run_test", "[a][b]"},
        {{"-t", "a/b", "--run=!c"}, "run_test", "[a/b][!c]"},
        {{"--logger=HRF,all,stdout:XML,error,f.xml"}, "logger", "[HRF,all,stdout:XML,error,f.xml]"},
    };
    for (auto const& r : rows) {
        init_result res = run_init(r.args);
        if (r.args[0] == "--help") {
            // Help ends the program; the argument itself was stored.
            EXPECT_EQ(res.rc, 0);
        } else {
            // Fatal, so a row that fails to parse ends the test before value_of reads an argument
            // that may not be there.
            ASSERT_EQ(res.rc, -1) << r.args[0] << "\n" << res.err;
        }
        EXPECT_EQ(value_of(r.what), r.value) << r.args[0];
        // Detached values are consumed along with their names, so "-l all" also leaves nothing but
        // the program name.
        EXPECT_EQ(res.argv, strings{"./bin/prog"}) << r.args[0];
    }
}

// The order on the command line doesn't matter: --output_format wins over a specific format given
// before it and over one given after it.
TEST(RuntimeConfig, OutputFormatOverridesBothFormats) {
    ASSERT_EQ(run_init({"--log_format=HRF", "--output_format=XML"}).rc, -1);
    EXPECT_EQ(arg<output_format>(rc::vxrt_log_format), format_xml);
    EXPECT_EQ(arg<output_format>(rc::vxrt_report_format), format_xml);
    ASSERT_EQ(run_init({"-o", "HRF", "--report_format=XML"}).rc, -1);
    EXPECT_EQ(arg<output_format>(rc::vxrt_report_format), format_hrf);
    // JUNIT is a log format only.
    EXPECT_EQ(run_init({"--output_format=JUNIT"}).rc, 200);
}

// The store outlives a call of init, so each call has to drop what the previous one stored.
// Otherwise the level "all" and the seed 3 from the first run would still be seen in the second.
TEST(RuntimeConfig, SecondInitSeesOnlyItsOwnArguments) {
    ASSERT_EQ(run_init({"--log_level=all", "--random=3"}).rc, -1);
    ASSERT_EQ(run_init({"--report_level=short"}).rc, -1);
    EXPECT_EQ(arg<log_level>(rc::vxrt_log_level), log_error);
    EXPECT_EQ(arg<std::uint32_t>(rc::vxrt_random_seed), 0u);
    EXPECT_EQ(arg<report_level>(rc::vxrt_report_level), report_short);
}

// Four tokens go in and three come back after the program name: "--" itself is removed, while the
// tokens behind it are passed on unread, even one that looks like a framework argument. "foo"
// gives a warning because it stands before the separator; "bar" behind it gives none.
TEST(RuntimeConfig, ForeignTokensAndEndOfParameters) {
    init_result r = run_init({"foo", "--", "--log_level=all", "bar"});
    ASSERT_EQ(r.rc, -1);
    EXPECT_EQ(r.argv, (strings{"./bin/prog", "foo", "--log_level=all", "bar"}));
    EXPECT_EQ(arg<log_level>(rc::vxrt_log_level), log_error);
    EXPECT_EQ(r.err,
              "Vexil.Test WARNING: token \"foo\" does not correspond to the Vexil.Test argument \n"
              "                    and should be placed after all Vexil.Test arguments and the -- separator.\n"
              "                    For example: prog --random -- foo\n");
}

TEST(RuntimeConfig, SavePatternReadsItsArgument) {
    ASSERT_EQ(run_init({"--save_pattern"}).rc, -1);
    // save_pattern() is false after a run without arguments, as checked above, so true here can
    // come only from the argument.
    EXPECT_TRUE(rc::save_pattern());
}

// ---------------------------------------------------------------------------
// Environment

TEST(RuntimeConfigEnv, CommandLineTakesPrecedence) {
    // The two sources disagree on purpose: "error" from the command line must win over "all". The
    // run after it passes the same variable without the argument, to prove that the variable is
    // read at all.
    ASSERT_EQ(run_init({"--log_level=error"}, {{"VEXIL_TEST_LOG_LEVEL", "all"}}).rc, -1);
    EXPECT_EQ(arg<log_level>(rc::vxrt_log_level), log_error);
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_LOG_LEVEL", "all"}}).rc, -1);
    EXPECT_EQ(arg<log_level>(rc::vxrt_log_level), log_success);
    // Not even read when the command line gave a value: a bad one does no harm.
    EXPECT_EQ(run_init({"--random=2"}, {{"VEXIL_TEST_RANDOM", "bad"}}).rc, -1);
}

// An empty variable is not the same as an unset one. It acts like the bare argument: true for the
// system error option, format_hrf for the content listing.
TEST(RuntimeConfigEnv, Values) {
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_CATCH_SYSTEM_ERRORS", "no"}}).rc, -1);
    EXPECT_FALSE(arg<bool>(rc::vxrt_catch_sys_errors));
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_CATCH_SYSTEM_ERRORS", ""}}).rc, -1);
    EXPECT_TRUE(arg<bool>(rc::vxrt_catch_sys_errors));
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_LIST_CONTENT", ""}}).rc, -1);
    EXPECT_EQ(arg<output_format>(rc::vxrt_list_content), format_hrf);
    // The variable's name can't be derived from the parameter's: RUN_FILTERS belongs to run_test,
    // and DETECT_MEMORY_LEAK below, without a final S, to detect_memory_leaks. The colons don't
    // split the value, so the list has one element.
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_RUN_FILTERS", "a:b:c"}}).rc, -1);
    EXPECT_EQ(arg<strings>(rc::vxrt_run_filters), strings{"a:b:c"});
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_DETECT_MEMORY_LEAK", "7"}, {"VEXIL_TEST_REPORT_SINK", "r.txt"}}).rc, -1);
    EXPECT_EQ(arg<std::uint64_t>(rc::vxrt_detect_mem_leaks), 7u);
    EXPECT_EQ(arg<std::string>(rc::vxrt_report_sink), "r.txt");
    // The override of the specific formats works on the stored argument, so it also applies when
    // output_format came from the environment.
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_OUTPUT_FORMAT", "XML"}}).rc, -1);
    EXPECT_EQ(arg<output_format>(rc::vxrt_log_format), format_xml);
}

TEST(RuntimeConfigEnv, HelpUsageAndVersionHaveNoVariable) {
    // If any of these were read as an argument, init would end the run with 0 and print text.
    // Instead it returns normally and stays silent.
    init_result r = run_init({}, {{"VEXIL_TEST_HELP", ""}, {"VEXIL_TEST_USAGE", "yes"}, {"VEXIL_TEST_VERSION", "1"}});
    EXPECT_EQ(r.rc, -1);
    EXPECT_EQ(r.err, "");
}

TEST(RuntimeConfigEnv, Errors) {
    // Unlike list_content, log_level has no value to fall back on when the text is empty, so a
    // variable that is set but empty is an error here.
    init_result r = run_init({}, {{"VEXIL_TEST_LOG_LEVEL", ""}});
    EXPECT_EQ(r.rc, 200);
    // The expected text is written with its colour codes and then stripped, because the captured
    // stream is no terminal. The usage of the parameter follows the message after one blank line.
    EXPECT_EQ(r.err, without_escapes("Missing an argument value for the parameter log_level in the environment.\n\n"
                     "  " + green + "log_level" + reset + "\n"
                     "    Specifies the logging level of the test execution.\n"
                     "    --log_level" + yellow + "=" + log_level_values + "\n" + reset +
                     "    -l" + yellow + " " + log_level_values + "\n" + reset + use_lines_coloured));
    r = run_init({}, {{"VEXIL_TEST_RANDOM", "12 "}});
    EXPECT_EQ(r.rc, 200);
    // Compares the first line alone; the usage after it is checked elsewhere. The two spaces after
    // 12 are the value's own trailing space, quoted untrimmed, and the one of the sentence.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "12  can't be interpreted as value of parameter random.");
    // argc was already updated when the failure came after parsing.
    r = run_init({"--log_level=all", "x"}, {{"VEXIL_TEST_RANDOM", "z"}});
    EXPECT_EQ(r.rc, 200);
}

// ---------------------------------------------------------------------------
// Help, usage and version

TEST(RuntimeConfigHelp, VersionWinsOverHelpAndUsage) {
    // Compiler, platform, library and version come from build_info, so the text fits whichever
    // build runs the test. The executable appears as 'prog' although argv[0] is "./bin/prog": the
    // directory is dropped.
    std::string const version_text =
        "Vexil.Test module in executable 'prog'\nCompiled from Vexil version " + vexil::build_info::version() +
        " with dynamic linking to Vexil.Test\n- Compiler: " + vexil::build_info::compiler() + "\n- Platform: " +
        vexil::build_info::platform() + "\n- STL     : " + vexil::build_info::stl() + "\n";
    // The request wins whether it comes before or after the other one, with an explicit "yes", and
    // when its name is shortened.
    for (strings args : {strings{"--version"}, strings{"--version", "--help"}, strings{"-?", "--version"},
                         strings{"--version", "yes"}, strings{"--vers"}}) {
        init_result r = run_init(args);
        EXPECT_EQ(r.rc, 0) << args[0];
        EXPECT_EQ(r.err, version_text) << args[0];
    }
    // "no" is read as the value of --version, so false is stored and the run goes on as if nothing
    // had been asked.
    init_result r = run_init({"--version", "no"});
    EXPECT_EQ(r.rc, -1);
}

TEST(RuntimeConfigHelp, UsageWinsOverHelp) {
    // "-?" is the short form of the usage request. Colour is set through the environment here,
    // which shows that the variables are read before the usage is printed.
    init_result r = run_init({"-?", "--help"}, {{"VEXIL_TEST_COLOR_OUTPUT", "no"}});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, general_usage_plain);
    // An explicit "yes" forces the escape codes even though the output is captured.
    r = run_init({"-?"}, {{"VEXIL_TEST_COLOR_OUTPUT", "yes"}});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, general_usage_coloured);
    // Left unset, colour needs a terminal, which the captured stream is not.
    r = run_init({"-?"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, general_usage_plain);
}

TEST(RuntimeConfigHelp, HelpForOneParameter) {
    // On request, a parameter's usage is followed by its long help text and not by the "Use" lines
    // that close an error message. The option that turns colour off comes after --help and still
    // takes effect, so printing waits until the whole command line is parsed.
    init_result r = run_init({"--help=log_level", "--no_color_output"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err,
              "  log_level\n"
              "    Specifies the logging level of the test execution.\n"
              "    --log_level=" + log_level_values + "\n"
              "    -l " + log_level_values + "\n"
              "\n"
              "  Set the framework's log level. The log level defines the verbosity of the\n"
              "  testing logs produced by a test module. The verbosity ranges from a complete\n"
              "  log, when all assertions (both successful and failing) are reported, all\n"
              "  notifications about test units start and finish are included, to an empty log\n"
              "  when nothing is reported to a testing log stream.");

    // This parameter has no long help text, so the output ends with its usage line. The value hint
    // is in brackets because the value may be left out, and starts with a space because the value
    // is a separate token.
    r = run_init({"--help=usage", "-x", "no"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "  usage\n    Short message explaining usage of Vexil.Test parameters.\n    -?[ <boolean value>]\n");
}

TEST(RuntimeConfigHelp, FullHelpListsEveryParameterInNameOrder) {
    init_result r = run_init({"--help"}, {{"VEXIL_TEST_COLOR_OUTPUT", "no"}});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    // Plain character order, in which '_' comes before the lower-case letters: "log_sink" precedes
    // "logger", just as "usage" precedes "use_alt_stack" because 'a' is less than 'e'.
    strings const order = {"auto_start_dbg", "break_exec_path", "build_info", "catch_system_errors", "color_output",
                           "detect_fp_exceptions", "detect_memory_leaks", "help", "list_content", "list_labels",
                           "log_format", "log_level", "log_sink", "logger", "output_format", "random",
                           "report_format", "report_level", "report_memory_leaks_to", "report_sink", "result_code",
                           "run_test", "save_pattern", "show_progress", "usage", "use_alt_stack", "version",
                           "wait_for_debugger"};
    std::size_t pos = r.err.find("  The following parameters are supported:\n");
    ASSERT_NE(pos, std::string::npos);
    for (auto const& name : order) {
        // Each search starts behind the previous hit, so a name printed too early isn't found and
        // the order is checked along with the presence. The line feeds around the name keep it
        // from matching inside a description or a longer name.
        std::size_t const next = r.err.find("\n\n  " + name + "\n", pos);
        ASSERT_NE(next, std::string::npos) << name;
        pos = next + 1;
    }
    // Samples of each shape a usage line can take: "[no_]" for a negatable name, brackets around a
    // value that may be omitted, "=" or a space as separator, and "<value>" where the parameter
    // brings no hint of its own.
    for (char const* line : {"\n    --[no_]color_output[=<boolean value>]\n", "\n    -x[ <boolean value>]\n",
                             "\n    --help[=<parameter name>]\n", "\n    --version[ <boolean value>]\n",
                             "\n    -?[ <boolean value>]\n", "\n    --random[=<seed>]\n",
                             "\n    --detect_memory_leaks[=<alloc order number>]\n",
                             "\n    --list_content[=<HRF|DOT>]\n", "\n    -f <HRF|CLF|XML|JUNIT>\n",
                             "\n    --report_sink=<stderr|stdout|file name>\n",
                             "\n    --logger=log_format,log_level,log_sink[:log_format,log_level,log_sink]\n",
                             "\n    -t <test unit filter>\n", "\n    --break_exec_path=<value>\n",
                             "\n    --[no_]use_alt_stack[=<boolean value>]\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line;
    // The built-in "////" form is accepted on the command line, as a row above shows, but it's
    // kept out of the help.
    EXPECT_EQ(r.err.find("////"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Input errors

TEST(RuntimeConfigErrors, AmbiguousName) {
    // "log" begins four names, so none can be chosen. The candidates come in name order, the
    // argument is quoted without its dashes, and no usage follows.
    init_result r = run_init({"--log=XML"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err,
              "An ambiguous parameter name in the argument log=XML\n"
              " Did you mean one of these?\n"
              "   log_format\n"
              "   log_level\n"
              "   log_sink\n"
              "   logger\n");
    // The name given to --help may be shortened too and is looked up by the same rules. The
    // argument part of this message is empty, hence the space at the end of the expected line.
    r = run_init({"--help=log"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "An ambiguous parameter name in the argument ");
}

TEST(RuntimeConfigErrors, UnrecognizedNames) {
    // When there are similar names, they are listed in name order and take the place of the
    // general usage.
    init_result r = run_init({"--z"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err,
              "An unrecognized parameter in the argument z\n"
              " Did you mean one of these?\n"
              "   auto_start_dbg\n"
              "   help\n"
              "   output_format\n"
              "   use_alt_stack\n"
              "   version\n"
              "   wait_for_debugger\n");

    r = run_init({"--log_levl=all"});
    EXPECT_EQ(r.err, "An unrecognized parameter in the argument log_levl=all\n Did you mean one of these?\n   log_level\n");

    // Nothing resembles "foo", so the general usage follows the message instead of suggestions.
    r = run_init({"--foo"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err, "An unrecognized parameter in the argument foo\n\n" + general_usage_plain);

    r = run_init({"--help=xyz"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err, "An unrecognized parameter in the argument \n\n" + general_usage_plain);

    // The negation prefix with no name behind it is reported whole, as an unknown name.
    r = run_init({"--no_"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err, "An unrecognized parameter in the argument no_\n\n" + general_usage_plain);
}

TEST(RuntimeConfigErrors, BadValuesShowTheParameterUsage) {
    // With the parameter known and just its value wrong, the message is followed by that
    // parameter's usage, not by the general one.
    init_result r = run_init({"--log_level=verbose"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err, without_escapes("verbose is not a valid enumeration value name for parameter log_level.\n\n"
                     "  " + green + "log_level" + reset + "\n"
                     "    Specifies the logging level of the test execution.\n"
                     "    --log_level" + yellow + "=" + log_level_values + "\n" + reset +
                     "    -l" + yellow + " " + log_level_values + "\n" + reset + use_lines_coloured));

    // The brackets around the value show that it may be left out, for the long and the short form
    // alike. Even so, "foo" after "-p" is tried as its value and refused, not passed on as a
    // foreign token.
    std::string const show_progress_usage = "  " + green + "show_progress" + reset +
                                            "\n    Turns on progress display.\n    --show_progress" + yellow +
                                            "[=<boolean value>]\n" + reset + "    -p" + yellow +
                                            "[ <boolean value>]\n" + reset + use_lines_coloured;
    r = run_init({"-p", "foo"});
    EXPECT_EQ(r.rc, 200);
    EXPECT_EQ(r.err, without_escapes("foo can't be interpreted as bool value.\n\n" + show_progress_usage));
}

TEST(RuntimeConfigErrors, MessagesOfEveryKind) {
    struct row {
        strings args;
        char const* first_line;
    };
    // Several rows are near misses of accepted input. "--log_level all" fails where "--log_level=
    // all" works, because the long form needs its "=", and "-l=all" fails because the short form
    // takes a space. Directly after "-p", a "--" is tried as the value and doesn't end the
    // parameters.
    row const rows[] = {
        {{"--random=x"}, "x can't be interpreted as value of parameter random."},
        {{"--random=12 "}, "12  can't be interpreted as value of parameter random."},
        {{"--no_log_level=all"}, "Parameter tag log_level is not negatable."},
        {{"--no_color_output=yes"}, "Can't set value to negative form of the argument."},
        {{"-l=all"}, "Invalid separator for the parameter log_level in the argument -l=all"},
        {{"--log_level", "all"}, "Invalid separator for the parameter log_level in the argument --log_level"},
        {{"--version=yes"}, "Invalid separator for the parameter version in the argument --version=yes"},
        {{"--log_level="}, "Missing an argument value for the parameter log_level in the argument "},
        {{"--log_level=all", "--log_level=error"},
         "Duplicate argument value for the parameter log_level in the argument --log_level=error"},
        {{"--version", "maybe"}, "maybe can't be interpreted as bool value."},
        {{"-p", "-"}, "Invalid format for an actual argument -"},
        {{"-p", "--"}, "-- can't be interpreted as bool value."},
        {{"---"}, "Invalid format for an actual argument ---"},
    };
    for (row const& r : rows) {
        init_result res = run_init(r.args);
        EXPECT_EQ(res.rc, 200) << r.args[0];
        EXPECT_EQ(res.err.substr(0, res.err.find('\n')), r.first_line) << r.args[0];
        // One more than the arguments, for the program name. Tokens are removed after the whole
        // command line has been parsed, so a failure halfway leaves the caller's vector complete.
        EXPECT_EQ(res.argv.size(), r.args.size() + 1) << "argc is unchanged when parsing fails";
    }
    // A format error without a parameter name is followed by the general usage.
    init_result res = run_init({"-"});
    EXPECT_EQ(res.err, "Invalid format for an actual argument -\n\n" + general_usage_plain);
}

// Any argument vector ends in a normal return or one of the two exceptions.
TEST(RuntimeConfigErrors, RandomArgumentVectors) {
    // Fragments rather than whole arguments, so the tokens come close to valid input without often
    // being valid: dashes, pieces of names, separators, values and an empty string.
    strings const pieces = {"-", "--", "no_", "log", "_level", "l", "p", "?", "=", " ", "all", "yes", "x", "help",
                            "rand", "version", "run_test", "=a", "HRF", "", "o", "t", "////", "c", ":"};
    // The fixed seed repeats the same rounds on each run, so a failing one can be reproduced.
    std::mt19937 gen(2024);
    for (int round = 0; round < 1500; ++round) {
        strings const args = random_tokens(gen, pieces, 5);
        init_result r = run_init(args);
        EXPECT_TRUE(r.rc == -1 || r.rc == 0 || r.rc == 200) << r.rc << " " << r.setup_error;
        // Init may take tokens out but must not add any; the extra one is the program name.
        EXPECT_LE(r.argv.size(), args.size() + 1);
        if (r.rc == 200) {
            EXPECT_FALSE(r.err.empty());
        }
    }
}

// Calls init directly, because run_init supplies a program name and these vectors have none or
// hold null entries. It therefore has to clear the environment and capture std::cerr itself.
TEST(RuntimeConfigErrors, DegenerateArgumentVectors) {
    clear_framework_environment();
    std::ostringstream captured;
    std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
    char* none[] = {nullptr, nullptr};
    int argc = 0;
    EXPECT_NO_THROW(rc::init(argc, none));
    EXPECT_EQ(argc, 0);
    // Now the vector claims one entry, but that entry is null, so init has to manage without a
    // program name.
    argc = 1;
    EXPECT_NO_THROW(rc::init(argc, none));
    EXPECT_EQ(argc, 1);
    // A null entry inside the vector is an empty foreign token.
    char prog[] = "prog";
    char flag[] = "--show_progress";
    // The count of 3 covers the null in the middle; the last null is the usual end mark and isn't
    // counted.
    char* holed[] = {prog, nullptr, flag, nullptr};
    argc = 3;
    EXPECT_NO_THROW(rc::init(argc, holed));
    // The flag is consumed, while the program name and the null entry stay: 3 - 1 = 2. The flag
    // behind the hole is still read, as the next check shows.
    EXPECT_EQ(argc, 2);
    EXPECT_TRUE(arg<bool>(rc::vxrt_show_progress));
    // Has to happen before captured is destroyed, or std::cerr would go on writing into a buffer
    // that no longer exists.
    std::cerr.rdbuf(old);
    EXPECT_NE(captured.str().find("token \"\" does not correspond"), std::string::npos);
}
