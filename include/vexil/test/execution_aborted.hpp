#ifndef VEXIL_TEST_EXECUTION_ABORTED_HPP
#define VEXIL_TEST_EXECUTION_ABORTED_HPP

// Apart from the execution monitor: the assertion macros rethrow it, and a
// test source needs no more of the monitor than this.

#include <vexil/test/config.hpp>

namespace vexil {

// Thrown by guarded code to end silently (after the failure was already logged).
struct VEXIL_TEST_API execution_aborted {};

}  // namespace vexil

#endif
