// The light header first, the umbrella after it: the umbrella's macros and
// the light header's decorator names.
#include <vexil/test/light.hpp>
#include <vexil/test/unit_test.hpp>

#include <utility>

#line 1 "both_part.cpp"
VEXIL_TEST_SUITE(mixed)
VEXIL_TEST_CASE(both_case, *vexil::unit_test::label("both") * vexil::unit_test::timeout(5)) {
    VEXIL_CHECK_EQUAL(1, 2);
    VEXIL_CHECK_CLOSE(1.0, 1.5, 1.0);
    VEXIL_TEST(std::make_pair(1, 2) == std::make_pair(1, 3));
}
VEXIL_TEST_SUITE_END()
