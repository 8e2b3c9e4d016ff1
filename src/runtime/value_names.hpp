#ifndef VEXIL_TEST_SRC_RUNTIME_VALUE_NAMES_HPP
#define VEXIL_TEST_SRC_RUNTIME_VALUE_NAMES_HPP

#include <vexil/test/runtime/modifier.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>

namespace vexil {
namespace unit_test {
namespace runtime_config {

// The names the log format and log level parameters accept, in the order error
// messages list them; the combined logger parameter reads the same names.
runtime::enum_value_list<output_format> const& log_format_names();
runtime::enum_value_list<log_level> const& log_level_names();

}  // namespace runtime_config
}  // namespace unit_test
}  // namespace vexil

#endif
