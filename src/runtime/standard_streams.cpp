// The one source of the library that includes <iostream>.
#include "runtime/standard_streams.hpp"

#include <iostream>

namespace vexil {
namespace detail {

namespace {
// Before a static initializer elsewhere asks for a stream, this one may not
// have run: the first call builds the standard streams itself.
void ensure_standard_streams() { static std::ios_base::Init const init; }
}  // namespace

std::ostream& standard_output() {
    ensure_standard_streams();
    return std::cout;
}

std::ostream& standard_error() {
    ensure_standard_streams();
    return std::cerr;
}

}  // namespace detail
}  // namespace vexil
