// White-box tests of the typed assertion record: the sentence built from a
// record (prod_report_format's record form), operands printed through their
// printers, and records that lack operands their kind reads.
#include <vexil/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tt = vexil::test_tools::tt_detail;
using vexil::const_string;
using vexil::lazy_ostream;
using vexil::test_tools::assertion_result;

namespace {

// Builds a record that borrows the operands: it keeps ops.data() and a count, not a copy. The
// vector must outlive every use of the record, which holds when the call is nested inside the
// formatting expression.
tt::assertion_record record(tt::check_type ct, std::vector<tt::assertion_operand> const& ops,
                            lazy_ostream const* descr = nullptr) {
    return tt::assertion_record{tt::tl_check, ct, const_string("f.cpp"), 7, descr, ops.data(), ops.size()};
}

template <typename T>
tt::assertion_operand shown(char const* expr, T const& v) {
    return tt::shown_operand<T>(expr, v);
}
// An operand with expression text only. Both remaining members are null, so it suits kinds whose
// sentence prints no values, such as bitwise and collection checks.
tt::assertion_operand text(char const* expr) { return tt::assertion_operand{expr, nullptr, nullptr}; }

TEST(assertion_record, every_kind_reads_its_operands_in_order) {
    // The values differ so that swapped operands would show up in the sentence.
    int const one = 1, two = 2;
    double const tol = 0.5;
    std::string const name = "abc";
    const_string const pred("is_odd");
    auto const descr = lazy_ostream::instance() << pred;
    // The difference in the close sentences comes from this message, not from the operands: 1 and
    // 2 still report 0.7. It has to be filled before the table below takes its copies.
    assertion_result failed_close(false);
    failed_close.message() << "0.7";

    struct row {
        char const* what;
        assertion_result ar;
        tt::check_type ct;
        std::vector<tt::assertion_operand> ops;
        lazy_ostream const* descr;
        char const* expected;
    } const rows[] = {
        {"equal", false, tt::ct_equal, {shown("a", one), shown("b", two)}, nullptr,
         "assertion a == b failed [1 != 2]"},
        {"ge", false, tt::ct_ge, {shown("a", one), shown("b", two)}, nullptr, "assertion a >= b failed [1 < 2]"},
        {"string operand", false, tt::ct_ne, {shown("s", name), shown("t", name)}, nullptr,
         "assertion s != t failed [abc == abc]"},
        {"close", failed_close, tt::ct_close, {shown("x", one), shown("y", two), shown("t", tol)}, nullptr,
         "difference{0.7} between x{1} and y{2} exceeds 0.5%"},
        {"close fraction", failed_close, tt::ct_close_fraction, {shown("x", one), shown("y", two), shown("t", tol)},
         nullptr, "difference{0.7} between x{1} and y{2} exceeds 0.5"},
        {"small", false, tt::ct_small, {shown("v", two), shown("t", tol)}, nullptr,
         "absolute value of v{2} exceeds 0.5"},
        {"bitwise", false, tt::ct_bitwise_equal, {text("l"), text("r")}, nullptr, "assertion l =.= r failed"},
        {"predicate with arguments", false, tt::ct_pred_with_args, {shown("p", one), shown("q", two)}, &descr,
         "assertion is_odd( p, q ) failed for ( 1, 2 )"},
        {"collections", false, tt::ct_equal_coll, {text("b1"), text("e1"), text("b2"), text("e2")}, nullptr,
         "assertion { b1, e1 } == { b2, e2 } failed"},
        {"predicate", false, tt::ct_pred, {}, &descr, "assertion is_odd failed"},
    };
    // The outcome is supplied, never computed from the operands, which is why the ct_ne row can
    // print abc == abc. The operator in brackets is the negated one: a failed >= prints 1 < 2.
    for (row const& r : rows)
        EXPECT_EQ(tt::prod_report_format(r.ar, record(r.ct, r.ops, r.descr)), r.expected) << r.what;
}

TEST(assertion_record, a_character_printer_leaves_no_hex_behind) {
    // 16 prints as 0x10. If the hex setting leaked into the next operand, 20 would come out as 14
    // instead.
    unsigned char const c = 16;
    int const twenty = 20;
    EXPECT_EQ(tt::prod_report_format(false, record(tt::ct_equal, {shown("c", c), shown("i", twenty)})),
              "assertion c == i failed [0x10 != 20]");
}

TEST(assertion_record, missing_operands_read_as_empty_instead_of_crashing) {
    // A record shorter than its kind reads: the old variadic call had no way
    // to tell and read past its arguments.
    EXPECT_EQ(tt::prod_report_format(false, record(tt::ct_equal, {})), "assertion  ==  failed [ != ]");
    int const one = 1;
    // The limit is the absent second operand, so the sentence ends right after "exceeds" and its
    // space.
    EXPECT_EQ(tt::prod_report_format(false, record(tt::ct_small, {shown("v", one)})),
              "absolute value of v{1} exceeds ");
    tt::assertion_record none = record(tt::ct_equal_coll, {});
    // The vector passed to record() is already gone here, so its pointer must be replaced before
    // the record is formatted.
    none.operands = nullptr;
    none.operand_count = 3;  // a count without operands is no operands
    EXPECT_EQ(tt::prod_report_format(false, none), "assertion { ,  } == { ,  } failed");
}

TEST(assertion_record, the_variadic_call_reads_the_same_operands) {
    const_string const one("1"), two("2");
    // Named variables keep both values alive while the call reads them by address. The casts
    // matter because variadic arguments are not converted to the pointer type the callee reads.
    auto const l = lazy_ostream::instance() << one;
    auto const r = lazy_ostream::instance() << two;
    // Equality: two (text, value) pairs; bitwise: two texts.
    EXPECT_EQ(tt::prod_report_format(false, lazy_ostream::instance(), tt::ct_lt, 2, "a",
                                     static_cast<lazy_ostream const*>(&l), "b", static_cast<lazy_ostream const*>(&r)),
              "assertion a < b failed [1 >= 2]");
    // The count is of operands, not arguments: it is 2 here with two texts, and 2 above with four
    // arguments.
    EXPECT_EQ(tt::prod_report_format(false, lazy_ostream::instance(), tt::ct_bitwise_equal, 2, "x", "y"),
              "assertion x =.= y failed");
}

}  // namespace
