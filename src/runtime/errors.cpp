// The parameter errors' message building: values streamed into the message
// through a string stream kept out of the public header.
#include <vexil/test/runtime/errors.hpp>

#include <sstream>

namespace vexil {
namespace runtime {

void append_streamed(std::string& out, void (*write)(std::ostream&, void const*), void const* value) {
    std::ostringstream os;
    write(os, value);
    out += os.str();
}

}  // namespace runtime
}  // namespace vexil
