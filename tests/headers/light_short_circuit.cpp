// The light header's VEXIL_TEST refuses an unparenthesized && or || with the
// umbrella's message, and accepts the parenthesized form. The form is chosen
// with -DVEXIL_CF_<FORM>.
#include <vexil/test/light.hpp>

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
