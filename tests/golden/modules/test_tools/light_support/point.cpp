// The operator<< the light golden modules only declare.
#include <vexil/test/tools/core.hpp>

#include <ostream>

namespace shapes {
struct point {
    int x, y;
};
std::ostream& operator<<(std::ostream& os, point const& p) { return os << '(' << p.x << ", " << p.y << ')'; }
}  // namespace shapes

namespace shapes {
struct tagged {
    int v;
};
}  // namespace shapes

namespace vexil {
namespace test_tools {
namespace tt_detail {
template <>
struct print_log_value<shapes::tagged> {
    void operator()(std::ostream& os, shapes::tagged const& t) const;
};
void print_log_value<shapes::tagged>::operator()(std::ostream& os, shapes::tagged const& t) const {
    os << "tagged<" << t.v << '>';
}
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
