#ifndef VEXIL_TEST_SRC_TEST_TOOLS_CLOSE_HPP
#define VEXIL_TEST_SRC_TEST_TOOLS_CLOSE_HPP

namespace vexil {
namespace test_tools {
namespace tt_detail {

// The strong check's relative difference: the larger of |l - r| relative to
// each operand; in percent when asked.
long double relative_difference(long double l, long double r, bool percent);

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
