// Checks inside the operands of other checks, in a function, a lambda and a
// template: each check's site is its own constant, so that none shadows
// another's under -Wshadow.
#include <vexil/test/light.hpp>

namespace {
int checked(int v) {
    VEXIL_CHECK(v > 0);
    VEXIL_CHECK_EQUAL(v, v);
    return v;
}

template <typename T>
T doubled(T v) {
    VEXIL_CHECK_EQUAL(v + v, T(2) * v);
    return v + v;
}
}  // namespace

VEXIL_TEST_CASE(nested_checks) {
    VEXIL_CHECK_EQUAL([] {
        VEXIL_CHECK_EQUAL(1, 1);
        return 2;
    }(), 2);
    VEXIL_CHECK([] {
        VEXIL_CHECK(true);
        return true;
    }());
    VEXIL_REQUIRE_LT(checked(1), [] {
        VEXIL_WARN_GE(3, 2);
        return 3;
    }());
    VEXIL_CHECK_EQUAL(doubled(1), 2);
    VEXIL_CHECK_EQUAL(doubled(1.5), 3.0);
}
