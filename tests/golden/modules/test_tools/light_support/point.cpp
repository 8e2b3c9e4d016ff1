// The operator<< the light golden modules only declare.
#include <ostream>

namespace shapes {
struct point {
    int x, y;
};
std::ostream& operator<<(std::ostream& os, point const& p) { return os << '(' << p.x << ", " << p.y << ')'; }
}  // namespace shapes
