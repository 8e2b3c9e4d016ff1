// VEXIL_TEST (decomposition, modifiers, every level), VEXIL_IS_DEFINED and the
// printing of pairs, tuples, maps, sets, variants and wide strings. Built
// twice, with <vexil/test/light.hpp> (gm_light_expressions) and with the
// umbrella (gm_light_expressions_umbrella, VEXIL_GOLDEN_UMBRELLA): the two
// must print the same text in every format, and the light build the text of
// the expected files.
#ifdef VEXIL_GOLDEN_UMBRELLA
#include <vexil/test/unit_test.hpp>
#else
#include <vexil/test/light.hpp>
#endif

#include <iosfwd>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "light_support/shapes.hpp"

namespace tt = vexil::test_tools;
namespace ut = vexil::unit_test;

// Numbered as the expected texts name the lines.
#line 14 "light_expressions.cpp"
using row = std::tuple<int, char, std::string>;
using pair_of_ints = std::pair<int, int>;

VEXIL_TEST_SUITE(pass)
VEXIL_TEST_CASE(holds) {
    int one = 1;
    double d = 1.0;
    std::string const s = "abc";
    std::vector<int> const v{1, 2, 3}, w{1, 2, 3};
    std::list<int> const l{1, 2, 4};
    row const r(1, 'c', "s");
    VEXIL_TEST(one == 1);
    VEXIL_TEST_WARN(one != 2);
    VEXIL_TEST_REQUIRE(one < 2);
    VEXIL_TEST_CHECK(one <= 1);
    VEXIL_TEST(one > 0);
    VEXIL_TEST(one >= 1);
    VEXIL_TEST(one);
    VEXIL_TEST(s == "abc");
    VEXIL_TEST(r == row(1, 'c', "s"));
    // The values differ by about 1e-6 relative to their size, inside the tolerance of 1e-5.
    VEXIL_TEST(d == 1.000001, tt::tolerance(1e-5));
    // 1.0 and 1.1 are roughly 10 percent apart, so a tolerance of 1 percent does not blur the
    // order.
    VEXIL_TEST(d < 1.1, tt::tolerance(tt::percent(1)));
    VEXIL_TEST(v == w, tt::per_element());
    // A vector is compared with a list: 1 and 2 are equal, then 3 < 4 decides.
    VEXIL_TEST(v < l, tt::lexicographic());
    // The extra parentheses turn the whole condition into one bool, so the macro does not receive
    // its operands separately.
    VEXIL_TEST((one == 1 && s == "abc"));
    VEXIL_CHECK(VEXIL_IS_DEFINED(__cplusplus));
    VEXIL_CHECK(!VEXIL_IS_DEFINED(VEXIL_GOLDEN_NOT_DEFINED));
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(fail)
VEXIL_TEST_CASE(comparisons) {
    int one = 1;
    unsigned char byte = 16;
    char c = 'a';
    std::string const s = "abc";
    char const* text = "abc";
    shapes::point const p{1, 2}, q{2, 1};
    VEXIL_TEST(one == 2);
    VEXIL_TEST(one != 1);
    VEXIL_TEST(one < 0);
    VEXIL_TEST(one <= 0);
    VEXIL_TEST(one > 1);
    VEXIL_TEST(one >= 2);
    VEXIL_TEST(byte == 20);
    VEXIL_TEST(c == 'b');
    VEXIL_TEST(s == "abd");
    // The + binds tighter than ==, so text is compared with the finished string "abcd".
    VEXIL_TEST(text == s + "d");
    VEXIL_TEST(p == q);
    VEXIL_TEST(1.0 / 3 == 0.5);
    VEXIL_TEST(shapes::red == shapes::green);
}
VEXIL_TEST_CASE(values) {
    int zero = 0;
    bool no = false;
    VEXIL_TEST(zero);
    VEXIL_TEST(no);
    VEXIL_TEST((zero == 1 || no));
    VEXIL_CHECK(VEXIL_IS_DEFINED(VEXIL_GOLDEN_NOT_DEFINED));
}
VEXIL_TEST_CASE(modifiers) {
    double a = 1.0, c = 1.1;
    std::vector<int> const v{1, 2, 3}, w{1, 4, 5}, x{1, 2};
    std::vector<double> const d{1.0, 2.0}, e{1.000001, 2.1};
    std::map<int, std::string> const m{{1, "a"}, {2, "b"}}, n{{1, "a"}, {2, "c"}};
    VEXIL_TEST(a == c, tt::tolerance(1e-5));
    // The gap of 0.1 is 10 percent of a and about 9 percent of c, so 5 percent is still too tight.
    VEXIL_TEST(a == c, tt::tolerance(tt::percent(5)));
    // The tolerance works against != here: a difference of 1e-6 lies within 1e-5, the values count
    // as equal and the check fails.
    VEXIL_TEST(a != 1.000001, tt::tolerance(1e-5));
    VEXIL_TEST(v == w, tt::per_element());
    // x holds only the first two elements of v, so the sizes differ although no shared position
    // does.
    VEXIL_TEST(v == x, tt::per_element());
    // The first pair is within the tolerance; 2.0 against 2.1 is not.
    VEXIL_TEST(d == e, tt::per_element(), tt::tolerance(1e-5));
    VEXIL_TEST(m == n, tt::per_element());
    // x is a prefix of v, and a prefix sorts first, so v < x is false.
    VEXIL_TEST(v < x, tt::lexicographic());
    // A relative difference cannot be negative, so no pair of values lies within a tolerance of
    // -0.5.
    VEXIL_TEST(a == c, tt::tolerance(-0.5));
}
// The tolerance comes from the decorator, not from the expressions: 1.0001 is within 1e-3 of a and
// passes, 1.01 is not and fails.
VEXIL_TEST_CASE(decorated, *ut::tolerance(1e-3)) {
    double a = 1.0;
    VEXIL_TEST(a == 1.0001);
    VEXIL_TEST(a == 1.01);
}
VEXIL_TEST_CASE(levels) {
    int one = 1;
    VEXIL_TEST_WARN(one == 2);
    // The failed warning above lets the body go on; this failed requirement ends it, so the last
    // line must not appear in the output.
    VEXIL_TEST_REQUIRE(one == 3);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(printed)
VEXIL_TEST_CASE(composites) {
    std::pair<int, std::string> const p{1, "a"};
    row const t(1, 'c', "s");
    // Empty tuples are equal to each other, so none != none is a sure failure that prints one.
    std::tuple<> const none;
    std::map<int, std::string> const m{{1, "a"}, {2, "b"}};
    std::set<pair_of_ints> const s{{1, 2}};
    std::variant<int, std::string> const var = std::string("x");
    // Default construction selects the first alternative, so this holds std::monostate and differs
    // from the variant holding 4.
    std::variant<std::monostate, int> const mono;
    std::optional<pair_of_ints> const opt = pair_of_ints{3, 4};
    std::vector<std::tuple<int, std::string>> const rows{{1, "x"}};
    std::pair<shapes::point, char> const pp{{1, 2}, 'z'};
    // Angle brackets do not protect commas from the preprocessor, hence the outer parentheses. The
    // aliases row and pair_of_ints contain no comma of their own and can go without them.
    VEXIL_CHECK_EQUAL(p, (std::pair<int, std::string>{2, "b"}));
    VEXIL_TEST(t == row(2, 'c', "s"));
    VEXIL_TEST(none != none);
    VEXIL_CHECK_EQUAL(m, (std::map<int, std::string>{}));
    VEXIL_CHECK_EQUAL(s, std::set<pair_of_ints>());
    // var holds the string alternative and the other side the int, so they differ by alternative
    // before any value is compared.
    VEXIL_CHECK_EQUAL(var, (std::variant<int, std::string>{3}));
    VEXIL_CHECK_EQUAL(mono, (std::variant<std::monostate, int>{4}));
    VEXIL_TEST(opt == std::nullopt);
    VEXIL_CHECK_EQUAL(rows, (std::vector<std::tuple<int, std::string>>{}));
    VEXIL_TEST(pp == std::make_pair(shapes::point{2, 1}, 'y'));
}
VEXIL_TEST_CASE(wide) {
    std::wstring const ws = L"wide";
    std::wstring_view const wv = L"view";
    // Escapes keep the source in plain ASCII while the string holds characters beyond it; against
    // "ete" it differs in the first and third characters.
    std::wstring const accent = L"\u00e9t\u00e9";
    // The tab puts a control character inside a wide string that is itself an element of a
    // collection.
    std::vector<std::wstring> const words{L"a", L"b\tc"};
    VEXIL_CHECK_EQUAL(ws, L"other");
    VEXIL_TEST(wv == L"other");
    VEXIL_CHECK_EQUAL(accent, L"ete");
    VEXIL_CHECK_EQUAL(words, std::vector<std::wstring>());
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("light expressions")
