#ifndef VEXIL_SRC_RESULTS_RESULTS_ACCESS_HPP
#define VEXIL_SRC_RESULTS_RESULTS_ACCESS_HPP

#include <vexil/test/test_tree.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// The count of passed assertions the results collector keeps for a unit; the
// record stays in place until the next run starts.
std::uint64_t* passed_assertions_counter(test_unit_id id);

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
