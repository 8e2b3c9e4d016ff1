// One module from three sources: this one with the light header (and the
// main, by VEXIL_TEST_MODULE), light_mix/umbrella_part.cpp with the umbrella,
// light_mix/both_part.cpp with the light header and then the umbrella.
#define VEXIL_TEST_MODULE light mix
#include <vexil/test/light.hpp>

#line 1 "light_mix.cpp"
VEXIL_TEST_SUITE(mixed)
VEXIL_TEST_CASE(light_case, *vexil::unit_test::label("light")) {
    int v = 2;
    VEXIL_CHECK_EQUAL(v, 3);
    VEXIL_CHECK_MESSAGE(v == 2, "v is " << v);
    VEXIL_TEST(v == 3);
    VEXIL_TEST(v * 0.5 == 1.01, vexil::test_tools::tolerance(0.02));
}
VEXIL_TEST_SUITE_END()
