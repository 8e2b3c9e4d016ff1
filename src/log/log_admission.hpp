#ifndef VEXIL_TEST_SRC_LOG_LOG_ADMISSION_HPP
#define VEXIL_TEST_SRC_LOG_LOG_ADMISSION_HPP

#include <vexil/test/unit_test_log_formatter.hpp>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// Whether some enabled logger writes entries of this level: what the
// framework asks before saying something on standard error that a log would
// otherwise show.
bool log_takes(log_level l);

// Builds the stream every lazy value is written through, ahead of its first
// use: what exists before the exit hook is registered outlives the hook.
void prepare_lazy_values();

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
