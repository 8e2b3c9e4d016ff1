// Floating-point closeness: the relative difference of the strong check.
#include "test_tools/close.hpp"

#include <vexil/test/tools/backend.hpp>

#include <cmath>
#include <limits>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Measures how far two floating-point values lie apart, relative to each of them, and keeps the
// larger ratio: 100 and 110 give 0.1 and about 0.091, so 0.1, or 10 in percent. close_impl holds
// that against the tolerance, and report_light_close picks between it and the absolute check by
// record kind.
long double relative_difference(long double l, long double r, bool percent) {
    // Equal infinities must leave here, since their difference would be NaN.
    if (l == r) return 0;
    long double const delta = std::fabs(l - r);
    auto const rel = [delta](long double base) {
        base = std::fabs(base);
        // A zero operand makes the ratio infinite, so 0 against 1e-9 exceeds a finite tolerance.
        if (base == 0) return delta == 0 ? 0.0L : std::numeric_limits<long double>::infinity();
        return delta / base;
    };
    long double const dl = rel(l), dr = rel(r);
    long double const diff =
        (std::isnan(dl) || std::isnan(dr)) ? std::numeric_limits<long double>::quiet_NaN() : (dl > dr ? dl : dr);
    return percent ? diff * 100 : diff;
}

assertion_result close_impl(long double l, long double r, long double tolerance, bool percent) {
    long double const diff = relative_difference(l, r, percent);
    // A NaN difference compares false, so the check fails.
    assertion_result ar(diff <= tolerance);
    // The sentence for closeness checks puts this bare number inside "difference{...}".
    ar.message() << diff;
    if (percent) ar.message() << "%";
    return ar;
}

assertion_result small_impl(long double v, long double tolerance) { return std::fabs(v) <= tolerance; }

bool report_light_close(light_record const& r, long double l, long double rr, long double tolerance) {
    assertion_result const ar = r.kind == ct_small ? small_impl(l, tolerance)
                                                   : close_impl(l, rr, tolerance, r.kind == ct_close);
    assertion_record const rec{r.level, r.kind,    const_string(r.file, r.file_length), r.line, nullptr,
                               r.operands, r.operand_count};
    return report_assertion(ar, rec);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
