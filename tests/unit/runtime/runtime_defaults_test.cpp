// A run without arguments and without VEXIL_TEST_* variables takes every
// parameter's default without building the parameters: what it stores must be
// what the parameters themselves store, parameter by parameter, value type
// included, and the parameters must still be there when something asks.
#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include "init_runner.hpp"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rc = vexil::unit_test::runtime_config;
namespace fw = vexil::unit_test::framework;
using namespace vexil::unit_test;
using strings = std::vector<std::string>;

namespace {

// How init ended: "" when it returned without a word, "rc=N" when it ended
// the run, otherwise what it said.
std::string run_init(strings args, std::map<std::string, std::string> const& env = {}) {
    init_runner::init_result const r = init_runner::run_init(std::move(args), env);
    if (r.rc >= 0) return "rc=" + std::to_string(r.rc);
    return r.err + r.setup_error;
}

// One parameter's argument as text ("absent" when there is none); reading it
// with another value type fails.
using reader = std::function<std::string(std::string const&)>;

template <typename T>
reader as() {
    return [](std::string const& name) -> std::string {
        if (!rc::argument_store().has(name)) return "absent";
        std::ostringstream os;
        os << rc::argument_store().get<T>(name);
        return os.str();
    };
}

template <>
reader as<strings>() {
    return [](std::string const& name) -> std::string {
        if (!rc::argument_store().has(name)) return "absent";
        return "list of " + std::to_string(rc::argument_store().get<strings>(name).size());
    };
}

struct parameter_row {
    std::string const* name;
    reader read;
};

std::vector<parameter_row> const& every_parameter() {
    static std::vector<parameter_row> const rows = {
        {&rc::vxrt_auto_start_dbg, as<bool>()},        {&rc::vxrt_break_exec_path, as<std::string>()},
        {&rc::vxrt_build_info, as<bool>()},            {&rc::vxrt_catch_sys_errors, as<bool>()},
        {&rc::vxrt_color_output, as<bool>()},          {&rc::vxrt_detect_fp_except, as<bool>()},
        {&rc::vxrt_detect_mem_leaks, as<std::uint64_t>()}, {&rc::vxrt_list_content, as<output_format>()},
        {&rc::vxrt_list_labels, as<bool>()},           {&rc::vxrt_log_format, as<output_format>()},
        {&rc::vxrt_log_level, as<log_level>()},        {&rc::vxrt_log_sink, as<std::string>()},
        {&rc::vxrt_combined_logger, as<strings>()},    {&rc::vxrt_output_format, as<output_format>()},
        {&rc::vxrt_random_seed, as<std::uint32_t>()},  {&rc::vxrt_report_format, as<output_format>()},
        {&rc::vxrt_report_level, as<report_level>()},  {&rc::vxrt_report_mem_leaks, as<std::string>()},
        {&rc::vxrt_report_sink, as<std::string>()},    {&rc::vxrt_result_code, as<bool>()},
        {&rc::vxrt_run_filters, as<strings>()},        {&rc::vxrt_save_test_pattern, as<bool>()},
        {&rc::vxrt_show_progress, as<bool>()},         {&rc::vxrt_use_alt_stack, as<bool>()},
        {&rc::vxrt_wait_for_debugger, as<bool>()},     {&rc::vxrt_help, as<std::string>()},
        {&rc::vxrt_usage, as<bool>()},                 {&rc::vxrt_version, as<bool>()},
    };
    return rows;
}

std::map<std::string, std::string> stored_arguments() {
    std::map<std::string, std::string> out;
    for (parameter_row const& row : every_parameter()) out[*row.name] = row.read(*row.name);
    return out;
}

}  // namespace

TEST(RuntimeDefaults, WithoutArgumentsTheStoreIsWhatTheParametersThemselvesGive) {
    ASSERT_EQ(run_init({}), "");
    std::map<std::string, std::string> const quick = stored_arguments();

    // "--" alone ends the framework's arguments and changes no value, but makes
    // init read the command line through the parameters; so does a variable
    // of the framework's prefix that names no parameter.
    ASSERT_EQ(run_init({"--"}), "");
    EXPECT_EQ(stored_arguments(), quick);
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_NAMES_NOTHING", "1"}}), "");
    EXPECT_EQ(stored_arguments(), quick);
}

TEST(RuntimeDefaults, AVariableIsStillReadAndHelpStillPrintedAfterARunOfDefaults) {
    ASSERT_EQ(run_init({}), "");
    ASSERT_EQ(run_init({}, {{"VEXIL_TEST_LOG_LEVEL", "all"}}), "");
    EXPECT_EQ(rc::argument_store().get<log_level>(rc::vxrt_log_level), log_success);
    EXPECT_EQ(run_init({}, {{"VEXIL_TEST_LOG_LEVEL", "loud"}}), "rc=200");

    ASSERT_EQ(run_init({}), "");
    EXPECT_EQ(run_init({"--help=random"}), "rc=0");
    ASSERT_EQ(run_init({}), "");
    EXPECT_EQ(rc::argument_store().get<log_level>(rc::vxrt_log_level), log_error);
}
