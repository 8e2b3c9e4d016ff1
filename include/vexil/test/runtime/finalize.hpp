#ifndef VEXIL_TEST_RUNTIME_FINALIZE_HPP
#define VEXIL_TEST_RUNTIME_FINALIZE_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/argument.hpp>
#include <vexil/test/runtime/parameter.hpp>

namespace vexil {
namespace runtime {

// Stores defaults, rejects missing required arguments and runs callbacks.
VEXIL_TEST_API void finalize_arguments(parameters_store const& parameters, arguments_store& arguments);

}  // namespace runtime
}  // namespace vexil

#endif
