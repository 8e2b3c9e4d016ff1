// The framework's own parameters: their definitions and help texts, and
// runtime_config::init, which reads them from the command line and the
// environment before anything else of the run.
#include <vexil/test/unit_test_parameters.hpp>

#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/runtime/env.hpp>
#include <vexil/test/runtime/finalize.hpp>
#include <vexil/test/runtime/parameter.hpp>
#include <vexil/test/runtime/parser.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

#include "runtime/parameter_access.hpp"
#include "runtime/parser_tries.hpp"
#include "runtime/value_names.hpp"
#include "runtime/standard_streams.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using vexil::detail::standard_error;

namespace vexil {
namespace unit_test {
namespace runtime_config {

// Each of these strings serves as the key in both stores and as the text after "--" on the command
// line, except for usage, whose only identity is "-?". Changing one therefore changes the option
// users type and the name that argument lookups rely on.
std::string const vxrt_auto_start_dbg = "auto_start_dbg";
std::string const vxrt_break_exec_path = "break_exec_path";
std::string const vxrt_build_info = "build_info";
std::string const vxrt_catch_sys_errors = "catch_system_errors";
std::string const vxrt_color_output = "color_output";
std::string const vxrt_detect_fp_except = "detect_fp_exceptions";
std::string const vxrt_detect_mem_leaks = "detect_memory_leaks";
std::string const vxrt_list_content = "list_content";
std::string const vxrt_list_labels = "list_labels";
std::string const vxrt_log_format = "log_format";
std::string const vxrt_log_level = "log_level";
std::string const vxrt_log_sink = "log_sink";
std::string const vxrt_combined_logger = "logger";
std::string const vxrt_output_format = "output_format";
std::string const vxrt_random_seed = "random";
std::string const vxrt_report_format = "report_format";
std::string const vxrt_report_level = "report_level";
std::string const vxrt_report_mem_leaks = "report_memory_leaks_to";
std::string const vxrt_report_sink = "report_sink";
std::string const vxrt_result_code = "result_code";
std::string const vxrt_run_filters = "run_test";
std::string const vxrt_save_test_pattern = "save_pattern";
std::string const vxrt_show_progress = "show_progress";
std::string const vxrt_use_alt_stack = "use_alt_stack";
std::string const vxrt_wait_for_debugger = "wait_for_debugger";
std::string const vxrt_help = "help";
std::string const vxrt_usage = "usage";
std::string const vxrt_version = "version";

namespace {

using namespace vexil::runtime;

// Function-local, so the store is built on the first call, whichever source makes it. It stays
// filled between calls of init, which registers parameters only while it is empty.
parameters_store& s_parameters_store() {
    static parameters_store store;
    return store;
}

// The single set of results: init clears and refills it, and argument_store and save_pattern read
// this same object. A value has to be read with the type it was stored under.
arguments_store& s_arguments_store() {
    static arguments_store store;
    return store;
}

// Stays true until init runs, then tells whether the command line or a parameter's environment
// variable gave color_output a value. A colour setting derived from NO_COLOR or TERM does not
// count as explicit.
bool s_color_explicit = true;

using text_modifiers = modifiers<std::string>;
using flag_modifiers = modifiers<bool>;

// One helper per kind of parameter, so that each definition in
// register_parameters reads as its modifiers. Each gives the long identity
// "--name" and, with a short tag, "-t": the long one first, the order usage
// lists them in.

// A flag, optionally negatable ("--no_name").
void add_flag(parameters_store& store, std::string const& name, char const* short_tag, bool negatable,
              flag_modifiers const& m) {
    // The name is used twice: here as the key the value is stored under, and below as the text of
    // the long identity.
    auto p = std::make_shared<option>(name, m);
    // The separator "=" makes the long form read "--color_output=no", while the short form below
    // takes its value as the next token, "-x no". With negatable true, "--no_color_output" is
    // accepted too; its "no_" is the negation prefix init hands to the parser.
    p->add_cla_id("--", name, "=", negatable);
    if (short_tag) p->add_cla_id("-", short_tag, " ");
    store.add(std::move(p));
}

// A flag with a single identity whose value, if any, is the next token
// ("-?" for usage, "--version").
void add_flag_with_one_id(parameters_store& store, std::string const& name, char const* prefix,
                          std::string const& tag, flag_modifiers const& m) {
    // Name and tag are separate here because they can differ: usage is stored under "usage" but is
    // typed "-?", so there is no "--usage" identity.
    auto p = std::make_shared<option>(name, m);
    p->add_cla_id(prefix, tag, " ");
    store.add(std::move(p));
}

// Param comes first because callers must name it, while T is deduced from the modifiers. This lets
// one body serve single values, enumerators and repeatable lists.
template <typename Param, typename T>
void add_with_ids(parameters_store& store, std::string const& name, char const* short_tag, modifiers<T> const& m) {
    auto p = std::make_shared<Param>(name, m);
    p->add_cla_id("--", name, "=");
    if (short_tag) p->add_cla_id("-", short_tag, " ");
    store.add(std::move(p));
}

// A single value of type T.
template <typename T>
void add_value(parameters_store& store, std::string const& name, char const* short_tag, modifiers<T> const& m) {
    // The type of the modifiers fixes the type of the stored value: modifiers<std::uint32_t> gives
    // a parameter<std::uint32_t>, and the matching line of set_defaults has to store a
    // std::uint32_t as well.
    add_with_ids<parameter<T>>(store, name, short_tag, m);
}

// One of the named enumerators of T.
template <typename T>
void add_enum(parameters_store& store, std::string const& name, char const* short_tag, modifiers<T> const& m) {
    // The accepted names travel inside m, through enum_values, so a definition has to supply them
    // there.
    add_with_ids<enum_parameter<T>>(store, name, short_tag, m);
}

// Texts gathered from every occurrence.
void add_list(parameters_store& store, std::string const& name, char const* short_tag, text_modifiers const& m) {
    // The modifiers describe one text, but the argument is held as a std::vector<std::string>.
    // That is the type set_defaults and the TESTBRIDGE_TEST_ONLY step of init store for these
    // parameters.
    add_with_ids<parameter<std::string, args_repeatable>>(store, name, short_tag, m);
}

}  // namespace

enum_value_list<output_format> const& log_format_names() {
    // HRF and CLF are two names for the same format, so the enumerator alone does not tell which
    // one was typed. The static list is built once, which keeps the returned reference valid for
    // later callers.
    static enum_value_list<output_format> const names = {
        {"HRF", format_hrf}, {"CLF", format_hrf}, {"XML", format_xml}, {"JUNIT", format_junit}};
    return names;
}

enum_value_list<log_level> const& log_level_names() {
    // Several levels have two spellings: "all" and "success" both give log_success, "test_suite"
    // and "unit_scope" both give log_unit_scope.
    static enum_value_list<log_level> const names = {
        {"all", log_success},         {"success", log_success},       {"test_suite", log_unit_scope},
        {"unit_scope", log_unit_scope}, {"message", log_message},     {"warning", log_warning},
        {"error", log_error},         {"cpp_exception", log_cpp_exception}, {"system_error", log_system_error},
        {"fatal_error", log_fatal_error}, {"nothing", log_nothing}};
    return names;
}

namespace {

enum_value_list<output_format> report_formats() {
    // Unlike log_format_names, this has no JUNIT. Since output_format uses this list too, JUNIT
    // can be chosen through log_format but not through output_format.
    return {{"HRF", format_hrf}, {"CLF", format_hrf}, {"XML", format_xml}};
}

// What each parameter is and how it is given; what usage and help say of it
// is in describe_parameters.
void register_parameters(parameters_store& store) {
    // Environment variable names are spelled out and do not always follow the parameter's name:
    // run_test reads VEXIL_TEST_RUN_FILTERS. Each must begin with "VEXIL_TEST_", or
    // environment_names_parameters misses it and init takes the defaults-only path without reading
    // it. A default added or changed here needs the same change in set_defaults.
    add_flag(store, vxrt_auto_start_dbg, "d", false, flag_modifiers().env_var("VEXIL_TEST_AUTO_START_DBG"));
    // No default, so the argument is absent unless given, and readers must ask has() before get().
    // The same holds for log_sink, report_sink, output_format and help.
    add_value(store, vxrt_break_exec_path, nullptr, text_modifiers().env_var("VEXIL_TEST_BREAK_EXEC_PATH"));
    add_flag(store, vxrt_build_info, "i", false, flag_modifiers().env_var("VEXIL_TEST_BUILD_INFO"));
    add_flag(store, vxrt_catch_sys_errors, "s", true,
             flag_modifiers().env_var("VEXIL_TEST_CATCH_SYSTEM_ERRORS").default_value(true));
    // Once the default is stored it looks the same as a true the user gave, which is why init
    // records s_color_explicit before defaults are filled in.
    add_flag(store, vxrt_color_output, "x", true,
             flag_modifiers().env_var("VEXIL_TEST_COLOR_OUTPUT").default_value(true));
    add_flag(store, vxrt_detect_fp_except, nullptr, true,
             flag_modifiers().env_var("VEXIL_TEST_DETECT_FP_EXCEPTIONS"));
    // The optional value is what the parameter takes when it is named without a value, the default
    // what it holds when it is not named at all. Here both are 1, so a bare
    // "--detect_memory_leaks" changes nothing, while "--detect_memory_leaks=0" does.
    add_value(store, vxrt_detect_mem_leaks, nullptr,
              modifiers<std::uint64_t>().env_var("VEXIL_TEST_DETECT_MEMORY_LEAK").default_value(1).optional_value(1));
    // Three outcomes: not given leaves format_invalid, a bare "--list_content" gives format_hrf,
    // and "--list_content=DOT" gives format_dot. format_invalid is therefore the mark that no
    // listing was asked for.
    add_enum(store, vxrt_list_content, nullptr,
             modifiers<output_format>()
                 .env_var("VEXIL_TEST_LIST_CONTENT")
                 .default_value(format_invalid)
                 .optional_value(format_hrf)
                 .enum_values({{"HRF", format_hrf}, {"DOT", format_dot}}));
    add_flag(store, vxrt_list_labels, nullptr, false, flag_modifiers().env_var("VEXIL_TEST_LIST_LABELS"));
    add_enum(store, vxrt_log_format, "f",
             modifiers<output_format>()
                 .env_var("VEXIL_TEST_LOG_FORMAT")
                 .default_value(format_hrf)
                 .enum_values(log_format_names()));
    add_enum(store, vxrt_log_level, "l",
             modifiers<log_level>()
                 .env_var("VEXIL_TEST_LOG_LEVEL")
                 .default_value(log_error)
                 .enum_values(log_level_names()));
    add_value(store, vxrt_log_sink, "k", text_modifiers().env_var("VEXIL_TEST_LOG_SINK"));
    // It must stay without a default: init copies it over report_format and log_format whenever it
    // is present, so a default would override both on every run.
    add_enum(store, vxrt_output_format, "o",
             modifiers<output_format>().env_var("VEXIL_TEST_OUTPUT_FORMAT").enum_values(report_formats()));
    add_list(store, vxrt_combined_logger, nullptr, text_modifiers().env_var("VEXIL_TEST_LOGGER"));
    // Not given holds 0, a bare "--random" holds 1, and "--random=42" holds 42. Per its help text,
    // 1 stands for a seed taken from the current time.
    add_value(store, vxrt_random_seed, nullptr,
              modifiers<std::uint32_t>().env_var("VEXIL_TEST_RANDOM").default_value(0).optional_value(1));
    add_enum(store, vxrt_report_format, "m",
             modifiers<output_format>()
                 .env_var("VEXIL_TEST_REPORT_FORMAT")
                 .default_value(format_hrf)
                 .enum_values(report_formats()));
    add_enum(store, vxrt_report_level, "r",
             modifiers<report_level>()
                 .env_var("VEXIL_TEST_REPORT_LEVEL")
                 .default_value(report_confirm)
                 .enum_values({{"confirm", report_confirm},
                               {"short", report_short},
                               {"detailed", report_detailed},
                               {"no", report_none}}));
    // An empty text is stored as the default, so this one can be read without has(), unlike the
    // two sinks.
    add_value(store, vxrt_report_mem_leaks, nullptr,
              text_modifiers().env_var("VEXIL_TEST_REPORT_MEMORY_LEAKS_TO").default_value(std::string()));
    add_value(store, vxrt_report_sink, "e", text_modifiers().env_var("VEXIL_TEST_REPORT_SINK"));
    // The value is on by default and is turned off by "--result_code=no", "--no_result_code" or
    // "-c no".
    add_flag(store, vxrt_result_code, "c", true,
             flag_modifiers().env_var("VEXIL_TEST_RESULT_CODE").default_value(true));
    add_list(store, vxrt_run_filters, "t", text_modifiers().env_var("VEXIL_TEST_RUN_FILTERS"));
    add_flag(store, vxrt_save_test_pattern, nullptr, false, flag_modifiers().env_var("VEXIL_TEST_SAVE_PATTERN"));
    add_flag(store, vxrt_show_progress, "p", false, flag_modifiers().env_var("VEXIL_TEST_SHOW_PROGRESS"));
    add_flag(store, vxrt_use_alt_stack, nullptr, true,
             flag_modifiers().env_var("VEXIL_TEST_USE_ALT_STACK").default_value(true));
    add_flag(store, vxrt_wait_for_debugger, "w", false, flag_modifiers().env_var("VEXIL_TEST_WAIT_FOR_DEBUGGER"));
    // Without a default or an environment variable, the argument exists only when the command line
    // asks for help, and init tests just that with has(). The optional value lets "--help" stand
    // alone, beside "--help=random".
    add_value(store, vxrt_help, nullptr, text_modifiers().optional_value(std::string()));
    // Like help, usage and version have no environment variable, so these requests can come only
    // from the command line.
    add_flag_with_one_id(store, vxrt_usage, "-", "?", flag_modifiers());
    add_flag_with_one_id(store, vxrt_version, "--", vxrt_version, flag_modifiers());
}

// What usage and help show of a parameter besides its identities. Nothing
// else reads it, so it is set on the registered parameters only when one of
// them is first printed, not at every start.
struct parameter_text {
    // Refers to one of the name constants instead of copying it; the records live only as long as
    // the call of describe_parameters.
    std::string const& name;
    char const* description;
    char const* value_hint;  // null: the hint of the parameter's kind
    // Held by value because several help texts are joined at run time from literals and parameter
    // names, and a pointer to such a temporary would dangle.
    std::string help;
};

void describe_parameters(parameters_store const& store) {
    // Texts that mention another option splice in its name constant, so a renamed option stays
    // right in them. A newly registered parameter needs an entry here to get a description, and an
    // entry here needs a registered parameter to attach to.
    parameter_text const texts[] = {
        {vxrt_auto_start_dbg, "Automatically attaches debugger in case of system level failure (signal).",
         nullptr,
         "Specifies whether Vexil.Test should attempt to attach a debugger when fatal system error "
         "occurs. At the moment this feature is only available on a few selected platforms: Win32 "
         "and *nix. There is a default debugger configured for these platforms. You can manually "
         "configure different debugger. For more details on how to configure the debugger see the "
         "Vexil.Test debug API, specifically the function vexil::debug::set_debugger."},
        {vxrt_break_exec_path, "For the exception safety testing allows to break at specific execution path.",
         nullptr, std::string()},
        {vxrt_build_info, "Displays library build information.",
         nullptr,
         "Displays library build information, including: platform, compiler, STL version and Vexil "
         "version."},
        {vxrt_catch_sys_errors, "Allows to switch between catching and ignoring system errors (signals).",
         nullptr,
         "If option " + vxrt_catch_sys_errors +
         " has value 'no' the frameworks does not attempt to catch asynchronous system failure "
         "events (signals on *NIX platforms or structured exceptions on Windows).  Default value is "
         "true."},
        {vxrt_color_output, "Enables color output of the framework log and report messages.",
         nullptr,
         "Produces color output for logs, reports and help. Left unset, color goes only to a standard "
         "stream that is a terminal (and nowhere with a non-empty NO_COLOR or with TERM=dumb); "
         "an explicit value always wins. "},
        {vxrt_detect_fp_except, "Enables/disables floating point exceptions traps.",
         nullptr,
         "Enables/disables hardware traps for the floating point exceptions (if supported on your "
         "platfrom)."},
        {vxrt_detect_mem_leaks,
         "Turns on/off memory leaks detection (optionally breaking on specified alloc order number).",
         "<alloc order number>",
         "Enables/disables memory leaks detection. This parameter has optional long integer value. "
         "The default value is 1, which enables the memory leak detection. The value 0 disables "
         "memory leak detection. Any value N greater than 1 is treated as leak allocation number and "
         "tells the framework to setup runtime breakpoint at Nth heap allocation. If value is omitted "
         "the default value is assumed."},
        {vxrt_list_content, "Lists the content of test tree - names of all test suites and test cases.",
         nullptr,
         "Lists the test suites and cases of the test module instead of executing the test cases. The "
         "format of the desired output can be passed to the command. Currently the framework supports "
         "two formats: human readable format (HRF) and dot graph format (DOT). If value is omitted HRF "
         "value is assumed."},
        {vxrt_list_labels, "Lists all available labels.",
         nullptr,
         "Option " + vxrt_list_labels +
         " instructs the framework to list all the the labels defined in the test module instead of "
         "executing the test cases."},
        {vxrt_log_format, "Specifies log format.",
         nullptr,
         "Set the frameowrk's log format to one of the formats supplied by the framework. The only "
         "acceptable values for this parameter are the names of the output formats supplied by the "
         "framework. By default the framework uses human readable format (HRF) for testing log. This "
         "format is similar to compiler error format. Alternatively you can specify XML or JUNIT as log "
         "format, which are easier to process by testing automation tools."},
        {vxrt_log_level, "Specifies the logging level of the test execution.",
         nullptr,
         "Set the framework's log level. The log level defines the verbosity of the testing logs "
         "produced by a test module. The verbosity ranges from a complete log, when all assertions "
         "(both successful and failing) are reported, all notifications about test units start and "
         "finish are included, to an empty log when nothing is reported to a testing log stream."},
        {vxrt_log_sink, "Specifies log sink: stdout (default), stderr or file name.",
         "<stderr|stdout|file name>",
         "Sets the log sink - the location where Vexil.Test writes the logs of the test execution. It "
         "allows to easily redirect the test logs to file or standard streams. By default testing log "
         "is directed to standard output."},
        {vxrt_output_format, "Specifies output format (both log and report).",
         nullptr,
         "Combines an effect of " + vxrt_report_format + " and " + vxrt_log_format +
         " parameters. If this parameter is specified, it overrides the value of other two parameters. "
         "This parameter does not have a default value. The only acceptable values are string names of "
         "output formats: HRF - human readable format and XML - XML formats for automation tools "
         "processing."},
        {vxrt_combined_logger, "Specifies log level and sink for one or several log format",
         "log_format,log_level,log_sink[:log_format,log_level,log_sink]",
         "Specify one or more logging definition, which include the logger type, level and sink. The "
         "log format, level and sink follow the same format as for the argument '--" +
         vxrt_log_format + "', '--" + vxrt_log_level + "' and '--" + vxrt_log_sink +
         "' respetively. This command can take several logging definition separated by a ':', or be "
         "repeated on the command line."},
        {vxrt_random_seed,
         "Allows to switch between sequential and random order of test units execution. "
         "Optionally allows to specify concrete seed for random number generator.",
         "<seed>",
         "Instructs the framework to execute the test cases in random order. This parameter accepts "
         "an optional unsigned integer argument. If parameter is specified without the argument value "
         "testing order is randomized based on current time. Alternatively you can specify any "
         "positive value greater than 1 and it will be used as random seed for the run. By default, "
         "the test cases are executed in an order defined by their declaration and the optional "
         "dependencies among the test units."},
        {vxrt_report_format, "Specifies the test report format.",
         nullptr,
         "Set the framework's report format to one of the formats supplied by the framework. The only "
         "acceptable values for this parameter are the names of the output formats. By default the "
         "framework uses human readable format (HRF) for results reporting. Alternatively you can "
         "specify XML as report format. This format is easier to process by testing automation tools."},
        {vxrt_report_level, "Specifies test report level.",
         nullptr,
         "Set the verbosity level of the result report generated by the testing framework. Use value "
         "'no' to disable the results report completely."},
        {vxrt_report_mem_leaks, "File where to report memory leaks to.",
         "<file name>",
         "Parameter " + vxrt_report_mem_leaks +
         " allows to specify a file where to report memory leaks to. The parameter does not have "
         "default value. If it is not specified, memory leaks (if any) are reported to the standard "
         "error stream."},
        {vxrt_report_sink, "Specifies report sink: stderr(default), stdout or file name.",
         "<stderr|stdout|file name>",
         "Sets the result report sink - the location where the framework writes the result report "
         "to. The sink may be a a file or a standard stream. The default is 'stderr': the standard "
         "error stream."},
        {vxrt_result_code, "Disables test modules's result code generation.",
         nullptr,
         "The 'no' argument value for the parameter " + vxrt_result_code +
         " instructs the framework to always return zero result code. This can be used for test "
         "programs executed within IDE. By default this parameter has value 'yes'."},
        {vxrt_run_filters, "Filters which tests to execute.",
         "<test unit filter>",
         "Filters which test units to execute. The framework supports both 'selection filters', "
         "which allow to select which test units to enable from the set of available test units, and "
         "'disabler filters', which allow to disable some test units. Vexil.test also supports "
         "enabling/disabling test units at compile time. These settings identify the default set of "
         "test units to run. Parameter " + vxrt_run_filters +
         " is used to change this default. This parameter is repeatable, so you can specify more "
         "than one filter if necessary."},
        {vxrt_save_test_pattern, "Allows to switch between saving or matching test pattern file.",
         nullptr,
         "Parameter " + vxrt_save_test_pattern +
         " facilitates switching mode of operation for testing output streams.\n\nThis parameter "
         "serves no particular purpose within the framework itself. It can be used by test modules "
         "relying on output_test_stream to implement testing logic. Default mode is 'match' "
         "(false)."},
        {vxrt_show_progress, "Turns on progress display.",
         nullptr,
         "Instructs the framework to display the progress of the tests. This feature is turned off "
         "by default."},
        {vxrt_use_alt_stack, "Turns on/off usage of an alternative stack for signal handling.",
         nullptr,
         "Instructs the framework to use an alternative stack for operating system's signals "
         "handling (on platforms where this is supported). The feature is enabled by default, but "
         "can be disabled using this command line switch."},
        {vxrt_wait_for_debugger, "Forces test module to wait for button to be pressed before starting test run.",
         nullptr,
         "Instructs the framework to pause before starting test units execution, so that you can "
         "attach a debugger to the test module process. This feature is turned off by default."},
        {vxrt_help, "Help for framework parameters.",
         "<parameter name>",
         "Displays help on the framework's parameters. The parameter accepts an optional argument "
         "value. If present, an argument value is interpreted as a parameter name (name guessing works "
         "as well, so for example '--help=rand' displays help on the parameter 'random'). If the "
         "parameter name is unknown or ambiguous error is reported. If argument value is absent, a "
         "summary of all framework's parameter is displayed."},
        {vxrt_usage, "Short message explaining usage of Vexil.Test parameters.",
         nullptr, std::string()},
        {vxrt_version, "Prints Vexil.Test version and exits.",
         nullptr, std::string()},
    };
    for (parameter_text const& t : texts) {
        // The store is const, but the parameters it points to are not, so the texts are written to
        // the registered objects themselves. The parameters must have been registered before this
        // lookup.
        basic_param& param = *store.all().at(t.name);
        param.description = t.description;
        // Left alone when null, since assigning would replace the hint the parameter's kind
        // already supplies.
        if (t.value_hint) param.value_hint = t.value_hint;
        param.help_text = t.help;
    }
}

void describe_parameters_once(parameters_store const& store) {
    // One flag is enough because init passes the same store each time and registers its parameters
    // once. It is set after the texts are in place, so a call that throws midway is repeated by
    // the next one.
    static bool described = false;
    if (described) return;
    describe_parameters(store);
    described = true;
}

// What the parameters hold when neither the command line nor the environment
// gives a value: each default of register_parameters, as finalize_arguments
// stores it (same value type; none for the parameters without a default).
// Stored under the name constants, which outlive the store.
void set_defaults(arguments_store& arguments) {
    // In a defaults-only run two arguments may already be present when this is reached: the test
    // filter from TESTBRIDGE_TEST_ONLY and a color_output of false from NO_COLOR or TERM. The
    // has() checks keep them from being overwritten.
    auto const flag = [&arguments](std::string const& name, bool value) {
        if (!arguments.has(name)) arguments.set<bool>(name, value);
    };
    auto const format = [&arguments](std::string const& name, output_format value) {
        if (!arguments.has(name)) arguments.set<output_format>(name, value);
    };
    auto const list = [&arguments](std::string const& name) {
        // An empty vector is stored instead of leaving the argument out, so readers can walk the
        // list without asking has() first.
        if (!arguments.has(name)) arguments.set<std::vector<std::string>>(name, std::vector<std::string>());
    };
    // These values have to match register_parameters. If a default changed only there, a run with
    // any argument would use the new value and a bare run the old one. Flags registered without a
    // default are stored as false.
    flag(vxrt_auto_start_dbg, false);
    flag(vxrt_build_info, false);
    flag(vxrt_catch_sys_errors, true);
    flag(vxrt_color_output, true);
    flag(vxrt_detect_fp_except, false);
    // The type is spelled out because the literal 1 is an int, and the value has to be stored
    // under the type the registered parameter has.
    if (!arguments.has(vxrt_detect_mem_leaks)) arguments.set<std::uint64_t>(vxrt_detect_mem_leaks, 1);
    format(vxrt_list_content, format_invalid);
    flag(vxrt_list_labels, false);
    format(vxrt_log_format, format_hrf);
    if (!arguments.has(vxrt_log_level)) arguments.set<log_level>(vxrt_log_level, log_error);
    list(vxrt_combined_logger);
    if (!arguments.has(vxrt_random_seed)) arguments.set<std::uint32_t>(vxrt_random_seed, 0);
    format(vxrt_report_format, format_hrf);
    if (!arguments.has(vxrt_report_level)) arguments.set<report_level>(vxrt_report_level, report_confirm);
    if (!arguments.has(vxrt_report_mem_leaks)) arguments.set<std::string>(vxrt_report_mem_leaks, std::string());
    flag(vxrt_result_code, true);
    list(vxrt_run_filters);
    flag(vxrt_save_test_pattern, false);
    flag(vxrt_show_progress, false);
    flag(vxrt_use_alt_stack, true);
    flag(vxrt_wait_for_debugger, false);
    // usage and version need a stored false because init reads both with get() and no has() check.
    flag(vxrt_usage, false);
    flag(vxrt_version, false);
}

// Whether any variable of the environment could be one of the parameters'
// (one pass over the environment instead of a lookup per parameter).
bool environment_names_parameters() {
    // The array holds 12 characters with its terminating null; the comparison uses sizeof minus
    // one, 11, so that the null is not matched against the rest of a variable's name.
    static char const prefix[] = "VEXIL_TEST_";
    // Entries have the form "NAME=value" and a null pointer ends the list; environ itself can be
    // null when the environment was cleared. Only the start is compared, so an unrelated
    // VEXIL_TEST_ variable merely sends init down the full path, with the same defaults as a
    // result.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, prefix, sizeof prefix - 1) == 0) return true;
    return false;
}

// The prefix a token is parsed under: its leading prefix characters.
std::string leading_prefix(char const* token) {
    // For "--log_level=all" the result is "--", for "-t" it is "-". A token such as "XML" after
    // "-f" gives an empty prefix, which no parameter registered here uses, so fill_trie builds
    // nothing for it.
    char const* end = token;
    while (is_prefix_char(*end)) ++end;
    return std::string(token, end);
}

void print_candidates(std::vector<std::string> const& tags) {
    for (std::string const& tag : tags) standard_error() << "   " << tag << "\n";
}

// Usage printed after an input error; the error being reported wins over any
// failure to print it.
void error_usage(runtime::cla::parser const* parser, const_string param_name) {
    // The parser is null when making it failed; the error message has been printed by then, so
    // there is just no usage to add.
    if (!parser) return;
    try {
        // Asks for colour, but this is reached while reading arguments has failed, and
        // s_color_explicit decides whether that holds beyond a terminal.
        parser->usage(standard_error(), param_name, true);
    } catch (runtime::param_error const&) {
    }
}

}  // namespace

// Sources are taken in order of precedence: command line, the parameters' environment variables,
// TESTBRIDGE_TEST_ONLY and the colour conventions, then defaults. Each step fills only what
// earlier ones left open, so their order cannot change. argc is updated to the count the parser
// returns. Requests for version, usage or help, and input errors, leave by throwing
// nothing_to_test, with 0 for an answered request and 200 for an error; init_error leaves as
// setup_error.
void init(int& argc, char** argv) {
    using namespace vexil::runtime;
    parameters_store& parameters = s_parameters_store();
    arguments_store& arguments = s_arguments_store();
    // Until the arguments are read nothing is explicit: the usage after an
    // argument error is coloured on a terminal only.
    s_color_explicit = false;
    // Owned by this call: the parser is gone when init returns or throws, and only the values it
    // stored in the arguments remain.
    std::unique_ptr<cla::parser> parser;
    // The name tries are most of the start-up: without command-line arguments
    // the parser is made only if usage, help or version output needs it, and
    // then it gets only the tries of the prefixes its tokens use.
    bool parser_tried = false;
    auto need_parser = [&]() -> cla::parser* {
        if (!parser_tried) {
            // Set before the work, not after it: if parse throws, the handlers below ask for the
            // parser again to print usage, and they must get the existing one instead of parsing,
            // and failing, a second time.
            parser_tried = true;
            // The parser starts from an empty store and gets its names from the two trie calls
            // below, so both have to come before parse.
            parser.reset(new cla::parser(parameters_store(), "--", "no_"));
            cla::rt_cla_detail::add_trie_roots(parameters, *parser);
            // Starts at 1 to pass over the program name. Every later token is looked at, values
            // included, and a prefix met twice costs nothing more because fill_trie skips a filled
            // trie.
            for (int i = 1; argv && i < argc; ++i)
                if (argv[i]) cla::rt_cla_detail::fill_trie(parameters, *parser, leading_prefix(argv[i]));
            // Values go straight into the shared arguments. The returned count replaces the
            // caller's argc, so code after init sees the command line as the parser left it.
            argc = parser->parse(argc, argv, arguments);
        }
        return parser.get();
    };
    // Usage and help show the texts, and find a parameter by its name.
    auto parser_for_output = [&]() -> cla::parser* {
        // The texts have to be on the parameters before usage or help reads them.
        describe_parameters_once(parameters);
        cla::parser* const p = need_parser();
        // Parsing filled only the prefixes of the tokens present. With "-?" alone, or with an
        // environment error and no arguments at all, the trie that output searches by name may
        // still be missing.
        if (p) cla::rt_cla_detail::fill_trie(parameters, *p, help_prefix);
        return p;
    };

    // Most runs give no argument and set no variable: every parameter then has
    // its default, and the parameters themselves (objects, identities, name
    // tries) are built only when something reads them.
    bool const defaults_only = argc <= 1 && !environment_names_parameters();

    try {
        // A second call of init finds the store filled and must not add the same names again. On
        // the defaults-only path the store can stay empty, as nothing there reads it.
        if (!defaults_only && parameters.is_empty()) register_parameters(parameters);
        // Drops the values of an earlier init. It has to come before the parser runs, which writes
        // into the same store.
        arguments.clear();

        // Comes before the environment is read, because fetch_absent fills only arguments that
        // have no value yet; this is what lets an option win over its variable.
        if (argc > 1) need_parser();

        if (!defaults_only) env::env_detail::fetch_absent(parameters, arguments, env::env_detail::sys_read_var);
        // What `bazel test --test_filter=` sets, when no filter was given.
        if (!arguments.has(vxrt_run_filters)) {
            // Lies outside the VEXIL_TEST_ prefix, so it is read here on both paths. It must
            // precede the defaults, which store an empty filter list and would make has() true.
            // The whole value becomes a single filter, and an empty one counts as unset.
            char const* const only = std::getenv("TESTBRIDGE_TEST_ONLY");
            if (only && *only) arguments.set<std::vector<std::string>>(vxrt_run_filters, {std::string(only)});
        }
        // Colour left unset: the conventions of the terminal world decide
        // before the default does (a non-empty NO_COLOR, or TERM=dumb).
        s_color_explicit = arguments.has(vxrt_color_output);
        if (!s_color_explicit) {
            // NO_COLOR=1 turns colour off, NO_COLOR set to nothing does not, and TERM counts only
            // when it is exactly "dumb". s_color_explicit stays false here, as it was recorded
            // above.
            char const* const no_color = std::getenv("NO_COLOR");
            char const* const term = std::getenv("TERM");
            if ((no_color && *no_color) || (term && std::strcmp(term, "dumb") == 0))
                arguments.set<bool>(vxrt_color_output, false);
        }
        // Both branches leave the same defaults; the first does it without registered parameters,
        // which finalize_arguments would need.
        if (defaults_only)
            set_defaults(arguments);
        else
            finalize_arguments(parameters, arguments);

        // Asked only now, when color_output has its final value and s_color_explicit is settled.
        bool const use_color = color_output_requested();

        // Version is tested before usage and usage before help, so "--version --help" prints the
        // version only.
        if (arguments.get<bool>(vxrt_version)) {
            // Uses need_parser directly, so the descriptive texts are not set up for this output.
            need_parser()->version(standard_error());
            throw framework::nothing_to_test(0);
        }
        if (arguments.get<bool>(vxrt_usage)) {
            parser_for_output()->usage(standard_error(), const_string(), use_color);
            throw framework::nothing_to_test(0);
        }
        if (arguments.has(vxrt_help)) {
            // The parser has no parameters of its own store to search, so the registered ones are
            // passed along with the requested name.
            parser_for_output()->help(standard_error(), parameters, arguments.get<std::string>(vxrt_help), use_color);
            throw framework::nothing_to_test(0);
        }

        if (arguments.has(vxrt_output_format)) {
            // Runs after defaults are in place, so it replaces given values as well as defaults:
            // "--output_format=XML --log_format=JUNIT" ends with XML for both log and report.
            output_format const f = arguments.get<output_format>(vxrt_output_format);
            arguments.set<output_format>(vxrt_report_format, f);
            arguments.set<output_format>(vxrt_log_format, f);
        }
    } catch (init_error const& e) {
        // Not an error in what the user typed, so no usage is printed; the message is passed on
        // for the framework to report.
        throw framework::setup_error(e.msg);
    } catch (ambiguous_param const& e) {
        // Lists the names that fit and leaves out the usage text, as the user only has to choose
        // one of them.
        standard_error() << e.msg << "\n Did you mean one of these?\n";
        print_candidates(e.candidates);
        throw framework::nothing_to_test(200);
    } catch (unrecognized_param const& e) {
        standard_error() << e.msg << "\n";
        // With similar names to offer, only those are printed; the general usage appears only when
        // there is nothing to suggest.
        if (!e.suggestions.empty()) {
            standard_error() << " Did you mean one of these?\n";
            print_candidates(e.suggestions);
        } else {
            standard_error() << "\n";
            error_usage(parser_for_output(), const_string());
        }
        throw framework::nothing_to_test(200);
    } catch (input_error const& e) {
        standard_error() << e.msg << "\n\n";
        // The parameter's name narrows the usage to the option that was given wrongly. When the
        // bad value came from the environment of a run without arguments, this is the first
        // request for the parser, which is then built here.
        error_usage(parser_for_output(), e.param_name);
        throw framework::nothing_to_test(200);
    }
}

// Hands out the live store, not a copy: it is empty before init, and a later init changes what
// holders of the reference see.
runtime::arguments_store& argument_store() { return s_arguments_store(); }

bool color_output_explicit() { return s_color_explicit; }

namespace {
// Separate from the "random" argument: init neither sets nor resets it, so it is 0 until
// set_shuffle_seed is called and keeps its value across calls of init.
unsigned s_shuffle_seed = 0;
}  // namespace

unsigned shuffle_seed() { return s_shuffle_seed; }
void set_shuffle_seed(unsigned seed) { s_shuffle_seed = seed; }

// Reads without a has() check, so init must have run first; both of its paths leave a value, false
// by default.
bool save_pattern() { return s_arguments_store().get<bool>(vxrt_save_test_pattern); }

}  // namespace runtime_config
}  // namespace unit_test
}  // namespace vexil
