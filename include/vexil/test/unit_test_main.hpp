#ifndef VEXIL_TEST_UNIT_TEST_MAIN_HPP
#define VEXIL_TEST_UNIT_TEST_MAIN_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/framework.hpp>

namespace vexil {
namespace unit_test {

// The library's entry point: returns the process result code.
VEXIL_TEST_API int unit_test_main(init_unit_test_func init_func, int argc, char* argv[]);

}  // namespace unit_test
}  // namespace vexil

#endif
