#ifndef VEXIL_TEST_SUPPORT_BUILD_INFO_HPP
#define VEXIL_TEST_SUPPORT_BUILD_INFO_HPP

#include <vexil/test/config.hpp>

#include <string>

namespace vexil {
namespace build_info {

// Values fixed when the library is built (CMake and the compiler's predefined macros).
VEXIL_TEST_API std::string const& platform();
VEXIL_TEST_API std::string const& compiler();
VEXIL_TEST_API std::string const& stl();
// major.minor.patch
VEXIL_TEST_API std::string const& version();

}  // namespace build_info
}  // namespace vexil

#endif
