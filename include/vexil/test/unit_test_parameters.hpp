#ifndef VEXIL_TEST_UNIT_TEST_PARAMETERS_HPP
#define VEXIL_TEST_UNIT_TEST_PARAMETERS_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/argument.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <iosfwd>
#include <memory>
#include <string>

namespace vexil {
namespace unit_test {
namespace runtime_config {

// Parameter names
VEXIL_TEST_API extern std::string const vxrt_auto_start_dbg;
VEXIL_TEST_API extern std::string const vxrt_break_exec_path;
VEXIL_TEST_API extern std::string const vxrt_build_info;
VEXIL_TEST_API extern std::string const vxrt_catch_sys_errors;
VEXIL_TEST_API extern std::string const vxrt_color_output;
VEXIL_TEST_API extern std::string const vxrt_detect_fp_except;
VEXIL_TEST_API extern std::string const vxrt_detect_mem_leaks;
VEXIL_TEST_API extern std::string const vxrt_list_content;
VEXIL_TEST_API extern std::string const vxrt_list_labels;
VEXIL_TEST_API extern std::string const vxrt_log_format;
VEXIL_TEST_API extern std::string const vxrt_log_level;
VEXIL_TEST_API extern std::string const vxrt_log_sink;
VEXIL_TEST_API extern std::string const vxrt_combined_logger;
VEXIL_TEST_API extern std::string const vxrt_output_format;
VEXIL_TEST_API extern std::string const vxrt_random_seed;
VEXIL_TEST_API extern std::string const vxrt_report_format;
VEXIL_TEST_API extern std::string const vxrt_report_level;
VEXIL_TEST_API extern std::string const vxrt_report_mem_leaks;
VEXIL_TEST_API extern std::string const vxrt_report_sink;
VEXIL_TEST_API extern std::string const vxrt_result_code;
VEXIL_TEST_API extern std::string const vxrt_run_filters;
VEXIL_TEST_API extern std::string const vxrt_save_test_pattern;
VEXIL_TEST_API extern std::string const vxrt_show_progress;
VEXIL_TEST_API extern std::string const vxrt_use_alt_stack;
VEXIL_TEST_API extern std::string const vxrt_wait_for_debugger;
VEXIL_TEST_API extern std::string const vxrt_help;
VEXIL_TEST_API extern std::string const vxrt_usage;
VEXIL_TEST_API extern std::string const vxrt_version;

// Parses the command line and the environment; removes the framework's own
// tokens from argc/argv. Throws framework::setup_error or
// framework::nothing_to_test.
VEXIL_TEST_API void init(int& argc, char** argv);

// The one place parameter values are read from.
VEXIL_TEST_API runtime::arguments_store& argument_store();

template <typename T>
inline T const& get(const_string parameter_name) {
    return argument_store().get<T>(parameter_name);
}

VEXIL_TEST_API bool save_pattern();

// A sink: standard output, standard error or an owned file, with a clean-up action.
class VEXIL_TEST_API stream_holder {
public:
    // Standard output until set up.
    stream_holder();
    explicit stream_holder(std::ostream& default_stream) : m_stream(&default_stream) {}

    void setup(const_string stream_name, ut_detail::callback<void()> const& cleaner_callback = nullptr);
    std::ostream& ref() const { return *m_stream; }
    // Keeps the sink but forgets its clean-up action: for the end of the
    // process, when what the action would reset may already be gone.
    void drop_clean_up() noexcept;

private:
    // Runs the clean-up action, then closes the owned file.
    struct callback_cleaner;

    std::shared_ptr<callback_cleaner> m_cleaner;
    std::ostream* m_stream;
};

}  // namespace runtime_config
}  // namespace unit_test
}  // namespace vexil

#endif
