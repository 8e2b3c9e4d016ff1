// The light header's declarations and checks, passing and failing at every
// level. Built twice, with <vexil/test/light.hpp> (gm_light_checks) and with
// the umbrella (gm_light_checks_umbrella, VEXIL_GOLDEN_UMBRELLA): the two must
// print the same text in every format.
#ifdef VEXIL_GOLDEN_UMBRELLA
#include <vexil/test/unit_test.hpp>
#else
#include <vexil/test/light.hpp>
#endif

#include <chrono>
#include <iosfwd>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "light_support/shapes.hpp"

// Numbered as the expected texts name the lines.
#line 32 "light_checks.cpp"
namespace {
void do_nothing() {}
void throw_it() { throw std::runtime_error("boom"); }
// An int is unrelated to std::exception, so a check that expects std::runtime_error meets a type
// its handler cannot match.
void throw_int() { throw 42; }
bool is_boom(std::runtime_error const& e) { return std::string(e.what()) == "boom"; }
// Accepts whatever it is given, so a check using it can fail only because no std::logic_error
// arrived.
bool is_logic(std::logic_error const&) { return true; }
bool is_odd(int v) { return v % 2 == 1; }
// Takes three different argument types in one predicate. For (2, 1.5, "w") it is false because 2 <
// 1.5 does not hold; for (1, 1.5, "") the order holds and the empty string makes it false.
bool ordered(int a, double b, std::string const& c) { return a < b && !c.empty(); }
}  // namespace

// Neither method changes count, so it stays at 3 from construction on. That makes the check for 4
// in fixtures/uses_count fail and the check for 3 in fixture_case pass.
struct counter_fixture {
    counter_fixture() : count(3) {}
    void setup() { VEXIL_TEST_MESSAGE("setup with " << count); }
    void teardown() { VEXIL_TEST_MESSAGE("teardown with " << count); }
    int count;
};

VEXIL_TEST_SUITE(pass, *vexil::unit_test::label("fast") * vexil::unit_test::description("all hold"))
VEXIL_TEST_CASE(predicates) {
    int one = 1;
    VEXIL_CHECK(one == 1);
    VEXIL_WARN(one > 0);
    // The condition is a plain int rather than a comparison; nonzero counts as true.
    VEXIL_REQUIRE(one);
    VEXIL_CHECK_MESSAGE(one == 1, "one is " << one);
    VEXIL_WARN_MESSAGE(one == 1, "one");
    VEXIL_REQUIRE_MESSAGE(one == 1, "still " << one << '!');
}
VEXIL_TEST_CASE(comparisons) {
    int one = 1;
    std::string const s = "abc";
    char const* c = "abc";
    VEXIL_CHECK_EQUAL(one, 1);
    VEXIL_WARN_NE(one, 2);
    VEXIL_REQUIRE_LT(one, 2);
    VEXIL_CHECK_LE(one, 1);
    VEXIL_CHECK_GT(2.5, one);
    VEXIL_CHECK_GE(one, 1u);
    VEXIL_CHECK_EQUAL(s, "abc");
    // Both sides are character pointers. Whether equal literals share an address is unspecified,
    // so this can hold reliably only if the text is compared.
    VEXIL_CHECK_EQUAL(c, "abc");
    // The preprocessor does not treat braces as grouping: without the inner parentheses the comma
    // in point{1, 2} would split the macro's arguments.
    VEXIL_CHECK_EQUAL((shapes::point{1, 2}), (shapes::point{1, 2}));
}
VEXIL_TEST_CASE(exceptions, *vexil::unit_test::timeout(30)) {
    VEXIL_CHECK_THROW(throw_it(), std::runtime_error);
    // The thrown std::runtime_error is caught through its base class, so naming a base is enough
    // to pass.
    VEXIL_WARN_THROW(throw_it(), std::exception);
    VEXIL_CHECK_NO_THROW(do_nothing());
    VEXIL_CHECK_EXCEPTION(throw_it(), std::runtime_error, is_boom);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(fail)
VEXIL_TEST_CASE(predicates) {
    int zero = 0;
    VEXIL_CHECK(zero == 1);
    VEXIL_CHECK_MESSAGE(zero == 1, "zero is " << zero << ", a " << 'c' << " " << 1.5 << " " << true);
    VEXIL_ERROR("an error with " << std::string("text"));
    // The condition is the int itself, and 0 counts as false. The point needs its parentheses
    // because of the comma between its braces.
    VEXIL_CHECK_MESSAGE(zero, (shapes::point{3, 4}) << " and " << shapes::red);
}
VEXIL_TEST_CASE(comparisons) {
    int one = 1;
    std::string const s = "abc";
    VEXIL_CHECK_EQUAL(one, 2);
    VEXIL_CHECK_NE(one, 1);
    VEXIL_CHECK_LT(one, 0);
    VEXIL_CHECK_LE(one, 0);
    VEXIL_CHECK_GT(one, 1.5);
    float quarter = 0.25f;
    VEXIL_CHECK_GE(quarter, 1.0f);
    VEXIL_CHECK_EQUAL(s, "abd");
    VEXIL_CHECK_EQUAL("x", std::string("y"));
    VEXIL_CHECK_EQUAL('a', 'b');
    VEXIL_CHECK_EQUAL(true, false);
    VEXIL_CHECK_EQUAL(1.0 / 3, 0.5);
    VEXIL_CHECK_EQUAL((shapes::point{1, 2}), (shapes::point{2, 1}));
    VEXIL_CHECK_EQUAL(shapes::red, shapes::green);
    VEXIL_CHECK_EQUAL((shapes::opaque{1}), (shapes::opaque{2}));
    VEXIL_CHECK_EQUAL(static_cast<unsigned char>(65), static_cast<unsigned char>(66));
    VEXIL_CHECK_EQUAL(-7L, 7LL);
}
VEXIL_TEST_CASE(exceptions) {
    VEXIL_CHECK_THROW(do_nothing(), std::runtime_error);
    // Something is thrown, but of the wrong type, unlike the line above where nothing is thrown.
    VEXIL_CHECK_THROW(throw_int(), std::runtime_error);
    VEXIL_CHECK_NO_THROW(throw_it());
    // std::runtime_error and std::logic_error are siblings, so the type already fails to match and
    // is_logic has nothing to judge.
    VEXIL_CHECK_EXCEPTION(throw_it(), std::logic_error, is_logic);
    // Here the type matches and the predicate rejects the exception, since "bang" is not "boom".
    VEXIL_CHECK_EXCEPTION(throw std::runtime_error("bang"), std::runtime_error, is_boom);
}
VEXIL_TEST_CASE(context) {
    VEXIL_TEST_CHECKPOINT("before the context " << 1);
    VEXIL_TEST_INFO("an info of " << 2);
    VEXIL_TEST_CONTEXT("a context of " << (shapes::point{5, 6})) {
        VEXIL_CHECK_EQUAL(1, 2);
    }
    // Placed after the block so that this failure is reported without the context above, while the
    // info and the context both precede the first failure.
    VEXIL_CHECK(false);
    VEXIL_TEST_PASSPOINT();
    // The exception leaves the body, so this has to be the last statement of the case.
    throw std::runtime_error("after the passpoint");
}
// The number must equal the count of failing checks in the body, here two; adding or removing one
// changes the result of the case.
VEXIL_TEST_CASE(expected, *vexil::unit_test::expected_failures(2)) {
    VEXIL_CHECK(1 == 2);
    VEXIL_CHECK(2 == 3);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(grid)
VEXIL_TEST_CASE(floating) {
    double x = 1.0;
    // 1.0078125 is 1 + 1/128, exact in binary. The difference is about 0.78 percent of x, inside a
    // tolerance of 1 percent; 1.5 on the next line is far outside it.
    VEXIL_CHECK_CLOSE(x, 1.0078125, 1.0);
    VEXIL_CHECK_CLOSE(x, 1.5, 1.0);
    VEXIL_WARN_CLOSE(x, 1.5f, 2);
    // The same difference given as a fraction: 0.0078125 is below 0.01.
    VEXIL_CHECK_CLOSE_FRACTION(x, 1.0078125, 0.01);
    VEXIL_CHECK_CLOSE_FRACTION(x, 2.0, 0.01);
    VEXIL_CHECK_SMALL(x - 1.0, 1e-9);
    VEXIL_CHECK_SMALL(x, 0.5);
}
VEXIL_TEST_CASE(bits) {
    unsigned char c = 0x0f;
    VEXIL_CHECK_BITWISE_EQUAL(c, 0x0f);
    // 0x0f is 00001111 and 0x1e is 00011110, so exactly bits 0 and 4 differ.
    VEXIL_CHECK_BITWISE_EQUAL(c, static_cast<unsigned char>(0x1e));
    VEXIL_CHECK_BITWISE_EQUAL(5L, 5);
    VEXIL_WARN_BITWISE_EQUAL(shapes::red, 3);
}
VEXIL_TEST_CASE(predicates) {
    std::string const word = "w";
    VEXIL_CHECK_PREDICATE(is_odd, (3));
    VEXIL_CHECK_PREDICATE(is_odd, (4));
    VEXIL_CHECK_PREDICATE(ordered, (2, 1.5, word));
    VEXIL_WARN_PREDICATE(ordered, (1, 1.5, std::string()));
}
VEXIL_TEST_CASE(collections) {
    std::vector<int> const a{1, 2, 3}, b{1, 5, 3}, c{1, 2};
    std::vector<std::string> const s{"x", "y"}, t{"x", "z"};
    char const* const texts[] = {"x", "w"};
    VEXIL_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), a.begin(), a.end());
    VEXIL_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), b.begin(), b.end());
    // The common part 1, 2 is equal and only the lengths differ, 3 against 2; the pair above has
    // equal lengths and differs at index 1.
    VEXIL_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), c.begin(), c.end());
    VEXIL_WARN_EQUAL_COLLECTIONS(s.begin(), s.end(), t.begin(), t.end());
    // Compares std::string elements with char const* elements, using plain pointers as the second
    // range. "x" matches and "y" against "w" does not.
    VEXIL_CHECK_EQUAL_COLLECTIONS(s.begin(), s.end(), texts, texts + 2);
}
VEXIL_TEST_CASE(composites) {
    std::vector<int> const v{1, 2, 3}, empty;
    std::vector<std::string> const words{"a", "b"};
    std::list<char> const chars{'x', 'y'};
    // The null element is deliberate input for printing: a null char const* must not be read as
    // text.
    std::vector<char const*> const texts{"t", nullptr};
    std::vector<shapes::point> const points{{1, 2}};
    std::vector<std::vector<int>> const nested{{1}, {}};
    // Parentheses matter: this is forty elements of value 7, whereas braces would give the two
    // elements 40 and 7.
    std::vector<int> many(40, 7);
    int const arr[] = {4, 5};
    std::optional<int> const some = 3, none;
    std::chrono::milliseconds const ms(5);
    std::unique_ptr<int> const null_ptr;
    VEXIL_CHECK_EQUAL(v, empty);
    VEXIL_CHECK_EQUAL(words, (std::vector<std::string>{"a"}));
    VEXIL_CHECK_EQUAL(chars, (std::list<char>{'x'}));
    VEXIL_CHECK_EQUAL(texts, (std::vector<char const*>{}));
    VEXIL_CHECK_EQUAL(points, (std::vector<shapes::point>{}));
    VEXIL_CHECK_EQUAL(nested, (std::vector<std::vector<int>>{}));
    VEXIL_CHECK_EQUAL(many, empty);
    // The parameter is a reference to an array of two ints, so arr must reach the predicate
    // without decaying to a pointer. The predicate returns false whatever it gets, which forces a
    // failure.
    VEXIL_CHECK_PREDICATE([](int const (&)[2]) { return false; }, (arr));
    VEXIL_CHECK_EQUAL(some, none);
    VEXIL_CHECK_EQUAL(ms, std::chrono::milliseconds(6));
    VEXIL_CHECK(null_ptr != nullptr);
    VEXIL_CHECK_MESSAGE(false, "in a message: " << ms.count());
    VEXIL_CHECK_EQUAL(shapes::tagged{1}, shapes::tagged{2});
    VEXIL_CHECK_EQUAL((std::vector<shapes::tagged>{{3}}), (std::vector<shapes::tagged>{}));
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(levels)
VEXIL_TEST_CASE(warnings) {
    // Failed warnings do not stop the body, so all four lines are reached.
    VEXIL_WARN(1 == 2);
    VEXIL_WARN_EQUAL(1, 2);
    VEXIL_WARN_MESSAGE(false, "a warning");
    VEXIL_WARN_NO_THROW(throw_it());
}
VEXIL_TEST_CASE(require_equal) {
    VEXIL_REQUIRE_EQUAL(1, 2);
    // Runs only if the failed requirement above does not end the case; its text in the output
    // would show that.
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(require_message) {
    VEXIL_REQUIRE_MESSAGE(false, "stops " << "here");
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(require_throw) {
    VEXIL_REQUIRE_THROW(throw_int(), std::runtime_error);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(fail_macro) {
    VEXIL_FAIL("failed " << 3 << " times");
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_SUITE_END()

VEXIL_FIXTURE_TEST_SUITE(fixtures, counter_fixture, *vexil::unit_test::label("fixture"))
VEXIL_TEST_CASE(uses_count) { VEXIL_CHECK_EQUAL(count, 4); }
VEXIL_TEST_SUITE_END()

VEXIL_FIXTURE_TEST_CASE(fixture_case, counter_fixture) { VEXIL_CHECK_EQUAL(count, 3); }
// fixture_case passes, so this case does run, and then fails because 3 is not less than 3.
VEXIL_FIXTURE_TEST_CASE(fixture_case_decorated, counter_fixture, *vexil::unit_test::depends_on("fixture_case")) {
    VEXIL_CHECK_LT(count, 3);
}
VEXIL_TEST_CASE(skipped, *vexil::unit_test::disabled()) { VEXIL_ERROR("not run"); }
VEXIL_TEST_CASE(enabled_case, *vexil::unit_test::enabled() * vexil::unit_test::tolerance(0.01)) {
    VEXIL_CHECK(true);
}
// The path includes the suite because pass, fail and grid each have a case called predicates. The
// one named here fails, so this body does not run.
VEXIL_TEST_CASE(depends_on_failure, *vexil::unit_test::depends_on("fail/predicates")) { VEXIL_CHECK(true); }

VEXIL_TEST_MAIN("light checks")
