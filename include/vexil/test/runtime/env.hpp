#ifndef VEXIL_TEST_RUNTIME_ENV_HPP
#define VEXIL_TEST_RUNTIME_ENV_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/argument.hpp>
#include <vexil/test/runtime/parameter.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <utility>

namespace vexil {
namespace runtime {
namespace env {
namespace env_detail {

// (value, present); an absent variable gives (empty, false).
using read_func = unit_test::ut_detail::callback<std::pair<const_string, bool>(const_string)>;

// Looks the variable up with getenv; name must be NUL-terminated.
VEXIL_TEST_API std::pair<const_string, bool> sys_read_var(const_string name);

// Fills every parameter the command line left without an argument from its
// environment variable.
VEXIL_TEST_API void fetch_absent(parameters_store const& parameters, arguments_store& arguments,
                                 read_func const& read);

}  // namespace env_detail
}  // namespace env
}  // namespace runtime
}  // namespace vexil

#endif
