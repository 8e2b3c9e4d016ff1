#ifndef VEXIL_TEST_SRC_RUNTIME_STANDARD_STREAMS_HPP
#define VEXIL_TEST_SRC_RUNTIME_STANDARD_STREAMS_HPP

// std::cout and std::cerr for the library's sources, which do not include
// <iostream>: each source that does adds an initializer to the start-up and a
// hook to the exit of every module.
#include <ostream>

namespace vexil {
namespace detail {

// Usable from any static initializer: the streams exist on return.
std::ostream& standard_output();
std::ostream& standard_error();

}  // namespace detail
}  // namespace vexil

#endif
