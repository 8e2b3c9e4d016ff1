#ifndef VEXIL_TEST_SRC_LOG_SINK_ACCESS_HPP
#define VEXIL_TEST_SRC_LOG_SINK_ACCESS_HPP

// The log and report sinks: set up by the log, kept in the framework state,
// which defines these accessors.
#include <vexil/test/unit_test_log_formatter.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <map>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

// Log output streams, one holder per format (a new holder starts on standard output).
std::map<output_format, runtime_config::stream_holder>& log_sinks();
// The report output stream (starts on standard error).
runtime_config::stream_holder& report_sink_holder();

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
