// White-box tests of the assertion sentences (format_report into a string
// stream), prod_report_format, format_assertion_result, equal_impl and
// is_defined_impl.
#include <vexil/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <cstdarg>
#include <sstream>
#include <string>

namespace tt = vexil::test_tools::tt_detail;
using vexil::const_string;
using vexil::lazy_ostream;
using vexil::test_tools::assertion_result;

namespace {

// format_report receives the prefix from its caller, so the tests supply the wording for each
// level. The trailing space belongs to the prefix, since the sentence continues directly after it.
// tl_passed falls to the default "check ".
char const* prefix_of(tt::tool_level tl) {
    switch (tl) {
        case tt::tl_warn: return "condition ";
        case tt::tl_check: return "check ";
        case tt::tl_critical: return "critical check ";
        default: return "check ";
    }
}
// The leading space is part of the suffix. tl_check and tl_critical share " has failed"; they
// differ only in the prefix.
char const* suffix_of(tt::tool_level tl) {
    switch (tl) {
        case tt::tl_warn: return " is not satisfied";
        case tt::tl_passed: return " has passed";
        default: return " has failed";
    }
}

// Builds one sentence the way a variadic caller would. n is the number of operands, not of
// variadic arguments: most comparisons pass a name and a value pointer for each operand, while
// bitwise and collection checks pass names only. The compiler checks none of this, so the
// arguments must fit the check type exactly.
std::string fmt(assertion_result const& ar, lazy_ostream const& descr, tt::tool_level tl, tt::check_type ct,
                std::uint64_t n, ...) {
    std::ostringstream os;
    std::va_list args;
    va_start(args, n);
    tt::format_report(os, ar, descr, tl, ct, n, args, prefix_of(tl), suffix_of(tl));
    // The list has to be ended in the function that started it, and before the return.
    va_end(args);
    return os.str();
}

// message() creates the message on first use; streaming into it leaves the false outcome
// unchanged.
assertion_result failed_with(char const* msg) {
    assertion_result ar(false);
    ar.message() << msg;
    return ar;
}

// The strings are declared before the chains because members are initialised in that order and the
// chains refer to the strings. For the same reason a copy of this struct would still refer to the
// strings of its source.
struct values {
    // Printed operand values as the macros would pass them.
    const_string one{"1"}, two{"2"}, three{"3"};
    // A member cannot be declared auto, so decltype repeats the expression to name the exact type
    // of the chain.
    decltype(lazy_ostream::instance() << one) v1 = lazy_ostream::instance() << one;
    decltype(lazy_ostream::instance() << two) v2 = lazy_ostream::instance() << two;
    decltype(lazy_ostream::instance() << three) v3 = lazy_ostream::instance() << three;
};

// The bool converts to an assertion_result without a message. The level affects only the words
// around the description, and a message, when there is one, follows after ". ".
TEST(format_report, predicate_at_every_level) {
    const_string const text("x > 0");
    auto const d = lazy_ostream::instance() << text;
    EXPECT_EQ(fmt(false, d, tt::tl_check, tt::ct_pred, 0), "check x > 0 has failed");
    EXPECT_EQ(fmt(false, d, tt::tl_warn, tt::ct_pred, 0), "condition x > 0 is not satisfied");
    EXPECT_EQ(fmt(false, d, tt::tl_critical, tt::ct_pred, 0), "critical check x > 0 has failed");
    EXPECT_EQ(fmt(true, d, tt::tl_passed, tt::ct_pred, 0), "check x > 0 has passed");
    EXPECT_EQ(fmt(failed_with("why"), d, tt::tl_check, tt::ct_pred, 0), "check x > 0 has failed. why");
}

TEST(format_report, a_created_but_empty_message_still_adds_the_separator) {
    const_string const text("p");
    auto const d = lazy_ostream::instance() << text;
    assertion_result ar(false);
    // Calling message() is enough to create an empty message. The separator depends on whether a
    // message exists, not on its length, hence the trailing ". " in the expected text.
    ar.message();
    EXPECT_EQ(fmt(ar, d, tt::tl_check, tt::ct_pred, 0), "check p has failed. ");
}

// For ct_msg the description is the whole failure text, so prefix and suffix are left out and
// check and warn read alike. Only a passed check puts the description in quotes between them.
TEST(format_report, message_check_prints_the_description_alone_unless_passed) {
    // A lazy chain refers to its temporaries: build it inside each full expression.
    const_string const bad("bad ");
    int const three = 3;
    EXPECT_EQ(fmt(false, lazy_ostream::instance() << bad << three, tt::tl_check, tt::ct_msg, 0), "bad 3");
    EXPECT_EQ(fmt(false, lazy_ostream::instance() << bad << three, tt::tl_warn, tt::ct_msg, 0), "bad 3");
    EXPECT_EQ(fmt(true, lazy_ostream::instance() << bad << three, tt::tl_passed, tt::ct_msg, 0),
              "check 'bad 3' has passed");
    EXPECT_EQ(fmt(failed_with("why"), lazy_ostream::instance() << bad << three, tt::tl_check, tt::ct_msg, 0),
              "bad 3. why");
}

// A failure adds the values joined by the opposite operator, so a failed a < b reads [1 >= 2]. The
// values are only printed, never compared: 1 and 2 serve every row, including those where the
// relation would hold. A passed check leaves the brackets out.
TEST(format_report, comparisons_print_operator_and_reversed_operator) {
    values v;
    struct row {
        tt::check_type ct;
        char const* failed;
        char const* passed;
    } const rows[] = {
        {tt::ct_equal, "check a == b has failed [1 != 2]", "check a == b has passed"},
        {tt::ct_ne, "check a != b has failed [1 == 2]", "check a != b has passed"},
        {tt::ct_lt, "check a < b has failed [1 >= 2]", "check a < b has passed"},
        {tt::ct_le, "check a <= b has failed [1 > 2]", "check a <= b has passed"},
        {tt::ct_gt, "check a > b has failed [1 <= 2]", "check a > b has passed"},
        {tt::ct_ge, "check a >= b has failed [1 < 2]", "check a >= b has passed"},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.failed);
        // Nothing is converted to a base pointer in a variadic call, so the address must already
        // have the type lazy_ostream const* that format_report reads back.
        lazy_ostream const* l = &v.v1;
        lazy_ostream const* rr = &v.v2;
        EXPECT_EQ(fmt(false, lazy_ostream::instance(), tt::tl_check, r.ct, 2, "a", l, "b", rr), r.failed);
        EXPECT_EQ(fmt(true, lazy_ostream::instance(), tt::tl_passed, r.ct, 2, "a", l, "b", rr), r.passed);
    }
}

// The brackets close directly after the suffix, and the message follows them with its usual ". ".
TEST(format_report, failed_equality_with_message_ends_with_bracket_then_message) {
    values v;
    lazy_ostream const* l = &v.v1;
    lazy_ostream const* r = &v.v2;
    EXPECT_EQ(fmt(failed_with("note"), lazy_ostream::instance(), tt::tl_warn, tt::ct_equal, 2, "a", l, "b", r),
              "condition a == b is not satisfied [1 != 2]. note");
}

// Closeness sentences use the message as the measured difference inside the braces, not as a
// trailing note. ct_close adds a percent sign after the tolerance and ct_close_fraction does not.
// The name "tol" is passed to keep the pairs complete but is not printed.
TEST(format_report, closeness_sentences) {
    const_string const lt("1"), rt("1.1"), tt_("1");
    auto const lv = lazy_ostream::instance() << lt;
    auto const rv = lazy_ostream::instance() << rt;
    auto const tv = lazy_ostream::instance() << tt_;
    lazy_ostream const *l = &lv, *r = &rv, *t = &tv;

    EXPECT_EQ(fmt(failed_with("9.09091%"), lazy_ostream::instance(), tt::tl_check, tt::ct_close, 3, "a", l, "b", r,
                  "tol", t),
              "difference{9.09091%} between a{1} and b{1.1} exceeds 1%");
    // A passed result may carry a message too; here it supplies the difference for the "doesn't
    // exceed" wording.
    assertion_result ok(true);
    ok.message() << "0.5";
    EXPECT_EQ(fmt(ok, lazy_ostream::instance(), tt::tl_passed, tt::ct_close_fraction, 3, "a", l, "b", r, "tol", t),
              "difference{0.5} between a{1} and b{1.1} doesn't exceed 1");
    // Without a message the braces stay empty; no prefix and no message part.
    EXPECT_EQ(fmt(false, lazy_ostream::instance(), tt::tl_critical, tt::ct_close_fraction, 3, "a", l, "b", r, "tol",
                  t),
              "difference{} between a{1} and b{1.1} exceeds 1");
}

// ct_small takes the value and the tolerance as two pairs and prints the name of the first only.
// Prefix and suffix are ignored.
TEST(format_report, small_sentences) {
    const_string const vt("0.5"), tt_("0.1");
    auto const vv = lazy_ostream::instance() << vt;
    auto const tv = lazy_ostream::instance() << tt_;
    lazy_ostream const *v = &vv, *t = &tv;
    EXPECT_EQ(fmt(false, lazy_ostream::instance(), tt::tl_check, tt::ct_small, 2, "x", v, "eps", t),
              "absolute value of x{0.5} exceeds 0.1");
    EXPECT_EQ(fmt(true, lazy_ostream::instance(), tt::tl_passed, tt::ct_small, 2, "x", v, "eps", t),
              "absolute value of x{0.5} doesn't exceed 0.1");
    // Unlike the closeness checks, the message is appended after the sentence, because this
    // wording has no slot for it. The warning level changes nothing.
    EXPECT_EQ(fmt(failed_with("m"), lazy_ostream::instance(), tt::tl_warn, tt::ct_small, 2, "x", v, "eps", t),
              "absolute value of x{0.5} exceeds 0.1. m");
}

// Both operands are passed as bare expressions, with no value pointers between them. The details
// come from the message, and a passed check prints none.
TEST(format_report, bitwise_equal_prints_both_expressions) {
    EXPECT_EQ(fmt(failed_with("Mismatching bit positions: 0"), lazy_ostream::instance(), tt::tl_check,
                  tt::ct_bitwise_equal, 2, "a", "b"),
              "check a =.= b has failed. Mismatching bit positions: 0");
    EXPECT_EQ(fmt(true, lazy_ostream::instance(), tt::tl_passed, tt::ct_bitwise_equal, 2, "a", "b"),
              "check a =.= b has passed");
}

// Each of the n operands is a name and a value pointer. The names go into the call itself and the
// values into the second list, in the same order, so x and y give "( 3, 2 )". A passed check omits
// the second list.
TEST(format_report, predicate_with_arguments) {
    values v;
    const_string const name("is_less");
    auto const d = lazy_ostream::instance() << name;
    lazy_ostream const *l = &v.v3, *r = &v.v2;
    EXPECT_EQ(fmt(false, d, tt::tl_check, tt::ct_pred_with_args, 2, "x", l, "y", r),
              "check is_less( x, y ) has failed for ( 3, 2 )");
    EXPECT_EQ(fmt(true, d, tt::tl_passed, tt::ct_pred_with_args, 2, "x", l, "y", r), "check is_less( x, y ) has passed");
    // The same predicate with n = 1 reads a single pair, and neither list gets a comma.
    EXPECT_EQ(fmt(failed_with("m"), d, tt::tl_check, tt::ct_pred_with_args, 1, "x", l),
              "check is_less( x ) has failed for ( 3 ). m");
}

// The blanks inside the parentheses are written even when nothing stands between them, so an empty
// list has two spaces.
TEST(format_report, predicate_without_arguments_prints_empty_lists) {
    const_string const name("f");
    auto const d = lazy_ostream::instance() << name;
    EXPECT_EQ(fmt(false, d, tt::tl_check, tt::ct_pred_with_args, 0), "check f(  ) has failed for (  )");
    EXPECT_EQ(fmt(true, d, tt::tl_passed, tt::ct_pred_with_args, 0), "check f(  ) has passed");
}

// The four arguments are the begin and end expressions of the two ranges, as text only. Any
// mismatch detail has to arrive through the message.
TEST(format_report, collections) {
    EXPECT_EQ(fmt(failed_with("Mismatch at position 1: 2 != 3"), lazy_ostream::instance(), tt::tl_check,
                  tt::ct_equal_coll, 4, "a.begin()", "a.end()", "b.begin()", "b.end()"),
              "check { a.begin(), a.end() } == { b.begin(), b.end() } has failed. Mismatch at position 1: 2 != 3");
    EXPECT_EQ(fmt(true, lazy_ostream::instance(), tt::tl_passed, tt::ct_equal_coll, 4, "b1", "e1", "b2", "e2"),
              "check { b1, e1 } == { b2, e2 } has passed");
}

// The message here is built beforehand with its own leading space or punctuation, as
// format_assertion_result does, so no ". " is put in front. When the level is tl_passed the
// message is ignored, even if the result itself is false.
TEST(format_report, built_assertion_appends_the_message_directly_on_failure) {
    const_string const text("a == b");
    auto const d = lazy_ostream::instance() << text;
    EXPECT_EQ(fmt(failed_with(" [1 != 2]"), d, tt::tl_check, tt::ct_built_assertion, 0),
              "check a == b has failed [1 != 2]");
    EXPECT_EQ(fmt(failed_with(" [1 != 2]"), d, tt::tl_passed, tt::ct_built_assertion, 0), "check a == b has passed");
    // An empty message leaves no trace here, in contrast to ct_pred, where it still adds the
    // separator.
    assertion_result empty(false);
    empty.message();
    EXPECT_EQ(fmt(empty, d, tt::tl_check, tt::ct_built_assertion, 0), "check a == b has failed");
    EXPECT_EQ(fmt(false, d, tt::tl_critical, tt::ct_built_assertion, 0), "critical check a == b has failed");
}

// The value 99 matches none of the check types used here; not even the prefix or suffix is
// written.
TEST(format_report, unknown_check_type_writes_nothing) {
    const_string const text("x");
    EXPECT_EQ(fmt(false, lazy_ostream::instance() << text, tt::tl_check, static_cast<tt::check_type>(99), 0), "");
}

// No level is passed and the outcome does not affect the text: even a true result reads "failed"
// and shows the reversed operator.
TEST(prod_report_format, uses_assertion_wording_whatever_the_outcome) {
    const_string const text("x > 0");
    EXPECT_EQ(tt::prod_report_format(false, lazy_ostream::instance() << text, tt::ct_pred, 0), "assertion x > 0 failed");
    values v;
    lazy_ostream const *l = &v.v1, *r = &v.v2;
    EXPECT_EQ(tt::prod_report_format(true, lazy_ostream::instance(), tt::ct_equal, 2, "a", l, "b", r),
              "assertion a == b failed [1 != 2]");
}

// A value goes in brackets. Details that start with '[' follow after a blank, others after ". ". A
// value that starts with a line feed is treated as long text: it loses the brackets and moves
// behind the details, so "\nlong text" with "details" gives ". details.\nlong text".
TEST(format_assertion_result, composes_value_and_details) {
    struct row {
        char const* value;
        char const* details;
        char const* message;
    } const rows[] = {
        {"1 != 2", "", " [1 != 2]"},
        {"1 != 2", "[more]", " [1 != 2] [more]"},
        {"1 != 2", "details", " [1 != 2]. details"},
        {"", "details", ". details"},
        {"\nlong text", "details", ". details.\nlong text"},
        {"\nlong text", "", ".\nlong text"},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.message);
        assertion_result const res = tt::format_assertion_result(r.value, r.details);
        EXPECT_FALSE(res.predicate_value);
        EXPECT_EQ(res.message_text().str(), r.message);
    }
    // With neither value nor details the result is still a failure, but it has nothing to append.
    assertion_result const none = tt::format_assertion_result("", "");
    EXPECT_FALSE(none.predicate_value);
    EXPECT_TRUE(none.has_empty_message());
}

TEST(equal_impl, narrow_and_wide_strings) {
    // Two separate arrays have different addresses, so the check can hold only if the characters
    // are compared.
    char const a1[] = "abc";
    char const a2[] = "abc";
    char const empty[] = "";
    EXPECT_TRUE(tt::equal_impl(a1, a2).predicate_value);
    EXPECT_FALSE(tt::equal_impl(a1, "abd").predicate_value);
    // The casts give the null pointers a narrow string type. Two nulls are equal, while a null and
    // an empty string are not, in either order.
    EXPECT_TRUE(tt::equal_impl(static_cast<char const*>(nullptr), static_cast<char const*>(nullptr)).predicate_value);
    EXPECT_FALSE(tt::equal_impl(static_cast<char const*>(nullptr), empty).predicate_value);
    EXPECT_FALSE(tt::equal_impl(empty, static_cast<char const*>(nullptr)).predicate_value);

    wchar_t const w1[] = L"x\u00e9";
    wchar_t const w2[] = L"x\u00e9";
    EXPECT_TRUE(tt::equal_impl(w1, w2).predicate_value);
    EXPECT_FALSE(tt::equal_impl(w1, L"x").predicate_value);
    EXPECT_TRUE(
        tt::equal_impl(static_cast<wchar_t const*>(nullptr), static_cast<wchar_t const*>(nullptr)).predicate_value);
    EXPECT_FALSE(tt::equal_impl(static_cast<wchar_t const*>(nullptr), L"").predicate_value);
    // Equal strings produce no message, so the report has no details to add.
    EXPECT_TRUE(tt::equal_impl(w1, w2).has_empty_message());
}

// The operators have to compare characters even when one side is a modifiable array and the other
// a pointer. Comparing addresses would make eval(left, right) false, since left is a copy of the
// literal in its own storage.
TEST(equal_impl, comparison_forwarder_compares_c_strings_by_content) {
    char left[] = "abc";
    char const* right = "abc";
    std::string const s("abc");
    EXPECT_TRUE(tt::equal_op::eval(left, right));
    EXPECT_TRUE(tt::equal_op::eval(s, "abc"));
    EXPECT_FALSE(tt::ne_op::eval(left, right));
    EXPECT_TRUE(tt::ne_op::eval(left, "abd"));
}

// One symbol with a value and one that expands to nothing; both count as defined.
#define VEXIL_TEST_DEFINED_ONE 1
#define VEXIL_TEST_DEFINED_EMPTY

// The second argument is "=" followed by the text the symbol expands to. An undefined symbol
// expands to itself, so "= FOO" for FOO means undefined. Any other text means defined, including
// nothing at all after the "=", with or without the blank.
TEST(is_defined_impl, undefined_symbols_expand_to_their_own_name) {
    EXPECT_FALSE(tt::is_defined_impl("FOO", "= FOO"));
    EXPECT_TRUE(tt::is_defined_impl("FOO", "= 1"));
    EXPECT_TRUE(tt::is_defined_impl("FOO", "= "));
    EXPECT_TRUE(tt::is_defined_impl("FOO", "="));
    EXPECT_TRUE(VEXIL_IS_DEFINED(VEXIL_TEST_DEFINED_ONE));
    EXPECT_TRUE(VEXIL_IS_DEFINED(VEXIL_TEST_DEFINED_EMPTY));
    EXPECT_FALSE(VEXIL_IS_DEFINED(VEXIL_TEST_NEVER_DEFINED));
}

}  // namespace

namespace {

// Commas inside parentheses, square brackets or quotes do not split, and blanks around an argument
// are removed. The second parameter is the number of arguments expected: the pair expression has
// one comma outside any parentheses and would give two pieces where one is expected, so it is
// returned whole.
TEST(split_argument_list, splits_at_top_level_commas_only) {
    using list = std::vector<std::string>;
    EXPECT_EQ(tt::split_argument_list("(a, b)", 2), (list{"a", "b"}));
    EXPECT_EQ(tt::split_argument_list("( f(x, y),  v[1] )", 2), (list{"f(x, y)", "v[1]"}));
    EXPECT_EQ(tt::split_argument_list("(\"a,b\", ',')", 2), (list{"\"a,b\"", "','"}));
    EXPECT_EQ(tt::split_argument_list("(x)", 1), (list{"x"}));
    EXPECT_EQ(tt::split_argument_list("()", 0), list{});
    // A comma inside template arguments cannot be told apart: the list stays whole.
    EXPECT_EQ(tt::split_argument_list("(std::pair<int, int>(1, 2))", 1), (list{"std::pair<int, int>(1, 2)"}));
}

}  // namespace

namespace {

// The char printers switch the stream to hexadecimal. A failure text that goes
// on after such a value (the other operand, the next position, the sizes) must
// still print in decimal.
TEST(value_printers, a_hex_char_value_does_not_turn_later_numbers_of_the_same_text_into_hex) {
    // 7 prints as 0x7 and switches the stream to hexadecimal. The later numbers are all above 9 so
    // that a leak would show: 11 would print as b, 12 as c, 14 and 15 as e and f.
    unsigned char const byte = 7;
    int const eleven = 11;
    assertion_result ar(true);
    // The same counter is passed through all three calls, which add to one message separated by ".
    // ".
    std::size_t count = 0;
    tt::collection_mismatch(ar, count, 0, tt::lazy_value<unsigned char>(byte), tt::lazy_value<int>(eleven));
    tt::collection_mismatch(ar, count, 12, tt::lazy_value<unsigned char>(byte), tt::lazy_value<int>(eleven));
    tt::collection_end(ar, count, true, 14, 15);
    EXPECT_EQ(ar.message_text().str(), "Mismatch at position 0: 0x7 != 11. Mismatch at position 12: 0x7 != 11. "
                                       "Collections size mismatch: 14 != 15");

    char const line_feed = '\n';
    // The first operand is attached with <= and the comparison follows in ==; the parentheses make
    // the grouping explicit. Both operands are named variables, so they are still alive when the
    // expression is printed below.
    auto const expr = (tt::expr_start() <= line_feed) == eleven;
    tt::expression_value<std::decay_t<decltype(expr)>> const printed(expr);
    std::ostringstream os;
    // The line feed has the code 10 and prints as 0xa. The 11 after it would read b if the
    // hexadecimal mode were left on.
    printed(os);
    EXPECT_EQ(os.str(), "0xa != 11");
}

}  // namespace
