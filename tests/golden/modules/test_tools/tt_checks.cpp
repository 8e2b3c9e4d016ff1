// Every assertion macro, passing (suite pass), failing at check level (fail),
// at warning level (warn) and at critical level (require); operands evaluated
// once (once); output test streams with pattern files (stream).
#include <vexil/test/unit_test.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#line 1 "tt_checks.cpp"
namespace {
bool is_odd(int v) { return v % 2 == 1; }
bool less(int a, int b) { return a < b; }
void do_nothing() {}
void throw_it() { throw std::runtime_error("boom"); }
void throw_int() { throw 42; }
void throw_logic() { throw std::logic_error("bad logic"); }
bool is_boom(std::runtime_error const& e) { return std::string(e.what()) == "boom"; }
bool is_bang(std::runtime_error const& e) { return std::string(e.what()) == "bang"; }
// With equality but no operator<<, opaque makes a failed comparison report operands that cannot be
// streamed.
struct opaque {
    int v;
    bool operator==(opaque const& o) const { return v == o.v; }
};
// A scoped enum does not convert to int implicitly, so a standard stream has no operator<< for it.
enum class colour { red = 1, green = 2 };
}  // namespace
// Defined only to be asked about by VEXIL_IS_DEFINED: the check in pass/predicates holds, and its
// negation in fail/predicates does not.
#define TT_DEFINED 1

VEXIL_TEST_SUITE(pass)
VEXIL_TEST_CASE(predicates) {
    int one = 1;
    VEXIL_CHECK(one == 1);
    VEXIL_WARN(one > 0);
    VEXIL_REQUIRE(one);
    VEXIL_CHECK_MESSAGE(one == 1, "one is " << one);
    VEXIL_CHECK(VEXIL_IS_DEFINED(TT_DEFINED));
}
VEXIL_TEST_CASE(comparisons) {
    int one = 1;
    VEXIL_CHECK_EQUAL(one, 1);
    VEXIL_WARN_NE(one, 2);
    VEXIL_REQUIRE_LT(one, 2);
    VEXIL_CHECK_LE(one, 1);
    VEXIL_CHECK_GT(one, 0);
    VEXIL_CHECK_GE(one, 1);
}
VEXIL_TEST_CASE(floating) {
    double x = 1.0;
    // The difference is 0.0078125, about 0.78%, which is under 1 percent here and under the
    // fraction 0.01 on the next line.
    VEXIL_CHECK_CLOSE(x, 1.0078125, 1.0);
    VEXIL_CHECK_CLOSE_FRACTION(x, 1.0078125, 0.01);
    VEXIL_CHECK_SMALL(x - 1.0, 0.5);
}
VEXIL_TEST_CASE(others) {
    int one = 1;
    std::vector<int> v{1, 2}, w{1, 2};
    VEXIL_CHECK_PREDICATE(is_odd, (one));
    VEXIL_CHECK_PREDICATE(less, (one, 2));
    VEXIL_CHECK_BITWISE_EQUAL(one, 1);
    VEXIL_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), w.begin(), w.end());
    VEXIL_CHECK_THROW(throw_it(), std::runtime_error);
    VEXIL_CHECK_NO_THROW(do_nothing());
    VEXIL_CHECK_EXCEPTION(throw_it(), std::runtime_error, is_boom);
    VEXIL_TEST(one + 1 == 2);
    VEXIL_TEST_WARN(one < 2);
    VEXIL_TEST_REQUIRE(one);
    VEXIL_TEST_MESSAGE("note " << one);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(fail)
VEXIL_TEST_CASE(predicates) {
    int n = 3;
    VEXIL_CHECK(n == 4);
    VEXIL_CHECK_MESSAGE(n == 4, "bad " << n);
    VEXIL_ERROR("oops " << n);
    VEXIL_CHECK(!VEXIL_IS_DEFINED(TT_DEFINED));
}
VEXIL_TEST_CASE(comparisons) {
    int n = 3;
    char const* name = "abc";
    char c = 'a';
    bool flag = false;
    double tenth = 0.1;
    VEXIL_CHECK_EQUAL(n, 4);
    VEXIL_CHECK_NE(n, 3);
    VEXIL_CHECK_LT(n, 2);
    VEXIL_CHECK_LE(n, 2);
    VEXIL_CHECK_GT(n, 4);
    VEXIL_CHECK_GE(n, 4);
    VEXIL_CHECK_EQUAL(name, "abd");
    VEXIL_CHECK_EQUAL(c, 'b');
    VEXIL_CHECK_EQUAL(flag, true);
    VEXIL_CHECK_EQUAL(tenth, 0.2);
    VEXIL_CHECK_EQUAL(opaque{1}, opaque{2});
    VEXIL_CHECK_EQUAL(colour::red, colour::green);
}
VEXIL_TEST_CASE(floating) {
    double x = 1.0;
    // The same 0.78% difference now exceeds the bound of 0.5 percent, and the fraction 0.00390625
    // below is exactly half the difference.
    VEXIL_CHECK_CLOSE(x, 1.0078125, 0.5);
    VEXIL_CHECK_CLOSE_FRACTION(x, 1.0078125, 0.00390625);
    VEXIL_CHECK_SMALL(x, 0.5);
}
VEXIL_TEST_CASE(others) {
    int n = 3, two = 2;
    char const* name = "abc";
    bool flag = false;
    // The vectors differ in two ways: at index 1, 2 against 5, and in length, 3 against 4.
    std::vector<int> v{1, 2, 3}, w{1, 5, 3, 4};
    vexil::test_tools::output_test_stream out;
    out << "abc";
    VEXIL_CHECK_PREDICATE(is_odd, (two));
    VEXIL_CHECK_PREDICATE(less, (n, 2));
    // 3 is 011 and 5 is 101 in binary, so bits 1 and 2 differ.
    VEXIL_CHECK_BITWISE_EQUAL(n, 5);
    VEXIL_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), w.begin(), w.end());
    VEXIL_CHECK_THROW(do_nothing(), std::runtime_error);
    VEXIL_CHECK_THROW(throw_int(), std::runtime_error);
    // logic_error does not derive from runtime_error, so a standard exception of the wrong type
    // arrives.
    VEXIL_CHECK_THROW(throw_logic(), std::runtime_error);
    VEXIL_CHECK_NO_THROW(throw_it());
    VEXIL_CHECK_EXCEPTION(throw_it(), std::runtime_error, is_bang);
    VEXIL_TEST(n == 4);
    // The std::string on the right makes this a comparison of text; two char pointers would
    // compare addresses.
    VEXIL_TEST(name == std::string("abd"));
    VEXIL_TEST(flag);
    // An arithmetic result is the condition: 3 - 3 is 0, which counts as false.
    VEXIL_TEST(n - 3);
    // The stream holds "abc", so is_equal("abd") yields the failing result that the check reports.
    VEXIL_CHECK(out.is_equal("abd"));
}
VEXIL_TEST_CASE(context) {
    int n = 3;
    // Two failures fall inside the braces and one after them, so the output shows where the
    // context ends.
    VEXIL_TEST_CONTEXT("outer " << n) {
        VEXIL_TEST_INFO("info " << 1);
        VEXIL_CHECK(n == 4);
        VEXIL_CHECK(n == 5);
    }
    VEXIL_CHECK(n == 6);
}
VEXIL_TEST_CASE(checkpoint) {
    int n = 3;
    // The exception on the next line escapes the body, leaving this checkpoint as the last
    // position noted before it.
    VEXIL_TEST_CHECKPOINT("before throw " << n);
    throw std::runtime_error("late");
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(warn)
VEXIL_TEST_CASE(levels) {
    int n = 3;
    VEXIL_WARN(n == 4);
    VEXIL_WARN_EQUAL(n, 4);
    VEXIL_TEST_WARN(n < 2);
    VEXIL_WARN_MESSAGE(false, "just a warning");
    // This is reached because failed warnings do not end the case.
    VEXIL_CHECK(n == 3);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(require)
VEXIL_TEST_CASE(predicate) {
    int n = 3;
    VEXIL_REQUIRE(n == 4);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(equal) {
    int n = 3;
    VEXIL_REQUIRE_EQUAL(n, 4);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(expression) {
    int n = 3;
    VEXIL_TEST_REQUIRE(n == 4);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(fail_macro) {
    int n = 3;
    VEXIL_FAIL("stop " << n);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(throw_check) {
    // Nothing is thrown, which fails the requirement and ends the case before the error below.
    VEXIL_REQUIRE_THROW(do_nothing(), std::runtime_error);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(once)
VEXIL_TEST_CASE(operands) {
    // The counter rises by one per call, so each expected value below assumes that the earlier
    // checks evaluated their operand once: 1, 2, 3 (odd), 4.0, then 5 - 5.0 = 0. A second
    // evaluation anywhere would shift the numbers that follow.
    int calls = 0;
    auto next = [&calls] { return ++calls; };
    VEXIL_CHECK_EQUAL(next(), 1);
    VEXIL_TEST(next() == 2);
    VEXIL_CHECK_PREDICATE(is_odd, (next()));
    VEXIL_CHECK_CLOSE(double(next()), 4.0, 1.0);
    VEXIL_CHECK_SMALL(double(next()) - 5.0, 0.5);
    // This is meant to fail, since next() gives 6: an operand must be evaluated once on the
    // failing path too, where its value is also printed.
    VEXIL_CHECK_EQUAL(next(), 100);
    // The branches have no braces on purpose of syntax: each macro must expand to a single
    // statement, or the else would lose its if.
    if (calls == 6)
        VEXIL_CHECK_EQUAL(calls, 6);
    else
        VEXIL_ERROR("operands evaluated more than once: " << calls);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(stream)
VEXIL_TEST_CASE(pattern_files) {
    vexil::test_tools::output_test_stream missing("missing.pattern", true);
    missing << "abc";
    VEXIL_CHECK(missing.match_pattern());
    vexil::test_tools::output_test_stream saved("saved.pattern", false);
    saved << "x\n";
    VEXIL_CHECK(saved.match_pattern());
    // More text is added between two matches on the same stream, so the second call runs after
    // match_pattern has already been used once.
    saved << "y";
    VEXIL_CHECK(saved.match_pattern());
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt checks")
