// Floating-point closeness: the relative difference of the strong check.
#include <vexil/test/tools/backend.hpp>

#include <cmath>
#include <limits>

namespace vexil {
namespace test_tools {
namespace tt_detail {

assertion_result close_impl(long double l, long double r, long double tolerance, bool percent) {
    long double diff = 0;
    if (!(l == r)) {
        long double const delta = std::fabs(l - r);
        auto const rel = [delta](long double base) {
            base = std::fabs(base);
            if (base == 0) return delta == 0 ? 0.0L : std::numeric_limits<long double>::infinity();
            return delta / base;
        };
        long double const dl = rel(l), dr = rel(r);
        diff = (std::isnan(dl) || std::isnan(dr)) ? std::numeric_limits<long double>::quiet_NaN()
                                                  : (dl > dr ? dl : dr);
        if (percent) diff *= 100;
    }
    assertion_result ar(diff <= tolerance);
    ar.message() << diff;
    if (percent) ar.message() << "%";
    return ar;
}

assertion_result small_impl(long double v, long double tolerance) { return std::fabs(v) <= tolerance; }

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
