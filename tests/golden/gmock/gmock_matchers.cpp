// VEXIL_WARN_THAT, VEXIL_CHECK_THAT and VEXIL_REQUIRE_THAT with GoogleMock's
// matchers: passing ones counted, failing ones at each level with the
// matcher's description, the value and GoogleMock's explanation, and a
// failed REQUIRE ending its case.
//
// Built with the warnings users turn on: the header must stay clean under them.
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

#include <map>
#include <string>
#include <vector>

#line 1 "gmock_matchers.cpp"
namespace {

struct point {
    int x;
    int y;
};

using namespace ::testing;

}  // namespace

VEXIL_TEST_CASE(passing) {
    std::vector<int> const v{1, 2, 3};
    std::string const s = "hello";
    point const p{5, 6};
    std::map<int, std::string> const names{{1, "one"}, {2, "two"}};
    VEXIL_CHECK_THAT(v, ElementsAre(1, 2, 3));
    VEXIL_CHECK_THAT(s, HasSubstr("ell"));
    VEXIL_WARN_THAT(v.size(), AllOf(Ge(1u), Le(3u)));
    VEXIL_REQUIRE_THAT(p, Field("x", &point::x, 5));
    VEXIL_CHECK_THAT(names, Contains(Pair(2, "two")));
}

VEXIL_TEST_CASE(failing) {
    std::vector<int> const v{1, 2, 3};
    std::string const s = "hello";
    point const p{4, 6};
    VEXIL_CHECK_THAT(v, ElementsAre(1, 5, 3));
    VEXIL_CHECK_THAT(s, HasSubstr("xyz"));
    VEXIL_WARN_THAT(v.size(), Gt(5u));
    VEXIL_CHECK_THAT(p, Field("x", &point::x, 5));
    VEXIL_CHECK_THAT(v, AllOf(Contains(2), Each(Lt(3))));
}

VEXIL_TEST_CASE(required) {
    int const n = 1;
    VEXIL_REQUIRE_THAT(n, Eq(2));
    VEXIL_ERROR("not reached");
}

VEXIL_TEST_MAIN("gmock matchers")
