// The printers the light golden modules only declare.
#include "shapes.hpp"

#include <ostream>

namespace shapes {
std::ostream& operator<<(std::ostream& os, point const& p) { return os << '(' << p.x << ", " << p.y << ')'; }
}  // namespace shapes

namespace vexil {
namespace test_tools {
namespace tt_detail {
void print_log_value<shapes::tagged>::operator()(std::ostream& os, shapes::tagged const& t) const {
    os << "tagged<" << t.v << '>';
}
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
