#ifndef VEXIL_TEST_GOLDEN_LIGHT_SUPPORT_SHAPES_HPP
#define VEXIL_TEST_GOLDEN_LIGHT_SUPPORT_SHAPES_HPP

// The user types of the light golden modules, one definition for every source
// of a module: their printers are defined in point.cpp, where <ostream> is, and
// only declared here, as a light source can.
#include <vexil/test/tools/core.hpp>

namespace shapes {
struct point {
    int x, y;
    bool operator==(point const& o) const { return x == o.x && y == o.y; }
    bool operator!=(point const& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, point const& p);
struct opaque {
    int v;
    bool operator==(opaque const& o) const { return v == o.v; }
};
enum colour { red = 1, green = 2 };
struct tagged {
    int v;
    bool operator==(tagged const& o) const { return v == o.v; }
};
}  // namespace shapes

namespace vexil {
namespace test_tools {
namespace tt_detail {
template <>
struct print_log_value<shapes::tagged> {
    void operator()(std::ostream& os, shapes::tagged const& t) const;
};
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
