// VEXIL_TEST of an unparenthesized && or || must stop the build with a message
// that says to add parentheses; in parentheses the same expression compiles.
// The form is chosen with -DVEXIL_CF_<FORM>; -DVEXIL_CF_LIGHT takes the light
// header instead of the umbrella, which must refuse with the same message.
#ifdef VEXIL_CF_LIGHT
#include <vexil/test/light.hpp>
#else
#include <vexil/test/unit_test.hpp>
#endif

void check_both(int a, int b) {
#if defined(VEXIL_CF_AND)
    VEXIL_TEST(a == 1 && b == 3);
#elif defined(VEXIL_CF_OR)
    VEXIL_TEST(a == 1 || b == 3);
#elif defined(VEXIL_CF_REQUIRE_AND)
    VEXIL_TEST_REQUIRE(a == 1 && b == 3);
#elif defined(VEXIL_CF_PARENTHESIZED)
    VEXIL_TEST((a == 1 && b == 3));
    VEXIL_TEST((a == 1 || b == 3));
#else
#error "no VEXIL_CF_<FORM> given"
#endif
}
