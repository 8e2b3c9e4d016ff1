#ifndef VEXIL_SRC_RESULTS_RESULTS_ACCESS_HPP
#define VEXIL_SRC_RESULTS_RESULTS_ACCESS_HPP

#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// The count of passed assertions the results collector keeps for a unit; the
// record stays in place until the next run starts.
std::uint64_t* passed_assertions_counter(test_unit_id id);

// Whether the report and the progress bar may use colour; on when the
// parameter store has no value (the reporters run without the parser).
inline bool color_output_requested() {
    runtime::arguments_store& store = runtime_config::argument_store();
    return !store.has(runtime_config::vxrt_color_output) || store.get<bool>(runtime_config::vxrt_color_output);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
