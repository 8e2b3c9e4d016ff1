// Template cases (one per type, named name<type>) and data cases (a suite with
// one case per element, _0, _1, ...): names, filters, labels, context.
#include <vexil/test/unit_test.hpp>

#include <string>
#include <tuple>
#include <vector>

#line 1 "tt_generated.cpp"
VEXIL_TEST_CASE_TEMPLATE(sizes, T, std::tuple<int, long, std::string>) {
    VEXIL_CHECK(sizeof(T) >= sizeof(int));
}

VEXIL_TEST_SUITE(inside)
VEXIL_TEST_DECORATOR(*vexil::unit_test::label("typed"))
VEXIL_TEST_CASE_TEMPLATE(zero, T, std::tuple<int, double>) {
    VEXIL_CHECK_EQUAL(T(), T(0));
}
VEXIL_TEST_SUITE_END()

static std::vector<int> const inputs{1, 2, 4};
VEXIL_DATA_TEST_CASE(squares, inputs, n) {
    VEXIL_CHECK_LT(n * n, 10);
}

static char const* const words[] = {"one", "three"};
VEXIL_DATA_TEST_CASE(words_case, words, w) {
    VEXIL_CHECK_EQUAL(std::string(w).size(), 3u);
}

VEXIL_TEST_MAIN("tt generated")
