/*
 * Works out each assertion's verdict inline, then hands it to the back end together with the
 * source text, the position and the means to print the operands. The comparison and predicate
 * checks return early when they pass and take_passed_shortcut() agrees; the other checks report
 * whether they passed or not. Operands travel as pointers or lazy printers that refer to values
 * held by the caller, so those values must outlive the reporting call. The bool returned is the
 * back end's answer, or true when the shortcut was taken.
 */
#ifndef VEXIL_TEST_TOOLS_FORWARDERS_HPP
#define VEXIL_TEST_TOOLS_FORWARDERS_HPP

// The inline forwarders every assertion macro expands to, and the shortcut a
// passed assertion takes without entering the library.

#include <vexil/test/config.hpp>
#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/core.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// The shortcut of a passed assertion (take_passed_shortcut) is in tools/core.hpp.

// ---------------------------------------------------------------------------
// The forwarders: one per family of checks, each ending in one back-end call.

// How the reporting path receives an operand: a plain scalar as a copy of the
// value compared, so that a loop variable checked in a hot loop need not live
// in memory for the sake of the path that reports it; anything else by reference.
template <typename T>
using report_operand_t = typename std::conditional<std::is_scalar<T>::value && !std::is_volatile<T>::value,
                                                   typename std::remove_const<T>::type, T const&>::type;

// An operand whose value the sentence shows, printed by T's printer.
template <typename T>
inline assertion_operand shown_operand(char const* expr, T const& value) noexcept {
    // Only the address is kept, with its type erased. print_operand<T> casts it back to T, so the
    // pointer and the printer must be made from the same T, and value must still exist when the
    // entry is printed.
    return assertion_operand{expr, &value, &print_operand<T>};
}

// L and R must be spelled out by the caller, because report_operand_t hides them from deduction.
// The verdict comes in as ok and is not computed again, so a comparison with side effects runs
// once.
template <typename L, typename R>
inline bool report_binary(bool ok, report_operand_t<L> l, report_operand_t<R> r, char const* lexpr,
                          char const* rexpr, const_string file, std::uint64_t line, tool_level tl, check_type ct) {
    // For scalars these addresses point at the by-value parameters, which live until this function
    // returns, long enough for the call below.
    assertion_operand const ops[] = {shown_operand<L>(lexpr, l), shown_operand<R>(rexpr, r)};
    return report_assertion(assertion_result(ok), plain_record(tl, ct, file, line, ops, 2));
}

template <typename Op, typename L, typename R>
inline bool check_binary(L const& l, R const& r, char const* lexpr, char const* rexpr, const_string file,
                         std::uint64_t line, tool_level tl, check_type ct) {
    // Op sees the caller's own operands, before any scalar is copied for the report.
    bool const ok = Op::eval(l, r);
    // The order matters: the shortcut is tried only for a pass, so a failure goes to the report. A
    // pass for which the shortcut declines is reported too, with ok true.
    if (ok && take_passed_shortcut()) return true;
    return report_binary<L, R>(ok, l, r, lexpr, rexpr, file, line, tl, ct);
}

// Takes a predicate's full result and passes it on whole, so what it carries besides the verdict
// reaches report_pred.
inline bool check_pred(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                       std::uint64_t line, tool_level tl) {
    if (ar.predicate_value && take_passed_shortcut()) return true;
    return report_pred(ar, text, length, file, line, tl);
}
// A plain bool picks this overload over the template below, since a non-template wins when both
// match exactly.
inline bool check_pred(bool value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                       tool_level tl) {
    if (value && take_passed_shortcut()) return true;
    return report_pred(value, text, length, file, line, tl);
}
template <typename T>
inline bool check_pred(T const& value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                       tool_level tl) {
    // The double negation applies the type's own conversion to bool, including an explicit one, so
    // a null pointer gives false and the integer 2 gives true.
    bool const ok = !!value;
    if (ok && take_passed_shortcut()) return true;
    return report_pred(ok, text, length, file, line, tl);
}

// The check_msg overloads try no shortcut: the message goes to report_msg unprinted, for a pass as
// well as a failure.
inline bool check_msg(assertion_result const& ar, lazy_ostream const& msg, const_string file, std::uint64_t line,
                      tool_level tl) {
    return report_msg(ar, msg, file, line, tl);
}
inline bool check_msg(bool value, lazy_ostream const& msg, const_string file, std::uint64_t line, tool_level tl) {
    return report_msg(value, msg, file, line, tl);
}
template <typename T>
inline bool check_msg(T const& value, lazy_ostream const& msg, const_string file, std::uint64_t line,
                      tool_level tl) {
    return report_msg(!!value, msg, file, line, tl);
}

// The comparison is done in long double whatever the operand types, while the report prints l, r
// and tol in their own types. ct both selects the rule in close_impl and labels the record.
template <typename L, typename R, typename T>
inline bool check_close(L const& l, R const& r, T const& tol, char const* lexpr, char const* rexpr, char const* texpr,
                        const_string file, std::uint64_t line, tool_level tl, check_type ct) {
    assertion_result const ar = close_impl(static_cast<long double>(l), static_cast<long double>(r),
                                           static_cast<long double>(tol), ct == ct_close);
    assertion_operand const ops[] = {shown_operand<L>(lexpr, l), shown_operand<R>(rexpr, r),
                                     shown_operand<T>(texpr, tol)};
    return report_assertion(ar, plain_record(tl, ct, file, line, ops, 3));
}

template <typename V, typename T>
inline bool check_small(V const& v, T const& tol, char const* vexpr, char const* texpr, const_string file,
                        std::uint64_t line, tool_level tl) {
    assertion_result const ar = small_impl(static_cast<long double>(v), static_cast<long double>(tol));
    assertion_operand const ops[] = {shown_operand<V>(vexpr, v), shown_operand<T>(texpr, tol)};
    return report_assertion(ar, plain_record(tl, ct_small, file, line, ops, 2));
}

template <typename L, typename R>
inline bool check_bitwise(L const& l, R const& r, char const* lexpr, char const* rexpr, const_string file,
                          std::uint64_t line, tool_level tl) {
    // Enums are let through because the casts below accept scoped ones too; floating-point
    // operands are refused, as a cast would convert their value rather than keep their bits.
    static_assert(std::is_integral<L>::value || std::is_enum<L>::value, "bitwise comparison needs integral operands");
    static_assert(std::is_integral<R>::value || std::is_enum<R>::value, "bitwise comparison needs integral operands");
    // Widening a negative value fills the high bits: a signed char of -1 arrives as 64 one bits
    // with a width of 8. The width therefore goes along with each operand, and the two widths may
    // differ.
    return report_bitwise(static_cast<unsigned long long>(l), sizeof(L) * 8, static_cast<unsigned long long>(r),
                          sizeof(R) * 8, lexpr, rexpr, file, line, tl);
}

// Binds a predicate and its source text first and takes the arguments in a second call, so their
// number and types can vary.
template <typename Pred>
struct pred_caller {
    // A reference, not a copy: a predicate passed as a temporary lasts only until the end of the
    // full expression, so the call must happen within it.
    Pred const& pred;
    char const* pred_text;
    std::size_t pred_length;
    char const* args_text;
    const_string file;
    std::uint64_t line;
    tool_level tl;

    template <typename... Args>
    bool operator()(Args const&... args) const {
        assertion_result const ar(pred(args...));
        // The lazy_value temporaries live until report returns, which lets it pass their addresses
        // on.
        return report(ar, lazy_value<Args>(args)...);
    }

private:
    template <typename... Values>
    bool report(assertion_result const& ar, Values const&... values) const {
        // The extra null slot ends the list and keeps the array from having size zero when the
        // predicate takes no arguments.
        lazy_ostream const* const vals[sizeof...(Values) + 1] = {static_cast<lazy_ostream const*>(&values)...,
                                                                 nullptr};
        const_string const text(pred_text, pred_length);
        return report_pred_with_args(ar, lazy_ostream::instance() << text, file, line, tl, sizeof...(Values),
                                     args_text, vals);
    }
};
template <typename Pred>
inline pred_caller<Pred> make_pred_caller(Pred const& p, char const* pred_text, std::size_t pred_length,
                                          char const* args_text, const_string file, std::uint64_t line,
                                          tool_level tl) {
    return pred_caller<Pred>{p, pred_text, pred_length, args_text, file, line, tl};
}

template <typename It1, typename It2>
inline bool check_collections(It1 b1, It1 e1, It2 b2, It2 e2, char const* const* exprs, const_string file,
                              std::uint64_t line, tool_level tl) {
    assertion_result ar(true);
    std::size_t pos = 0, count = 0;
    // Compares the common prefix without stopping at a mismatch, so each differing position is
    // recorded. For {1, 2, 3} against {1, 5}, position 1 is recorded and pos ends at 2.
    for (; b1 != e1 && b2 != e2; ++b1, ++b2, ++pos) {
        if (!equal_op::eval(*b1, *b2)) {
            // Binding to a const reference keeps alive an element that dereferencing returns by
            // value; lazy_value itself holds only a reference.
            auto const& lv = *b1;
            auto const& rv = *b2;
            collection_mismatch(ar, count, pos, lazy_value<typename std::decay<decltype(lv)>::type>(lv),
                                lazy_value<typename std::decay<decltype(rv)>::type>(rv));
        }
    }
    // Both sizes start from the common prefix and only the longer range has elements left to
    // count; in the example above lsize becomes 3 and rsize stays 2.
    std::size_t lsize = pos, rsize = pos;
    for (; b1 != e1; ++b1) ++lsize;
    for (; b2 != e2; ++b2) ++rsize;
    collection_end(ar, count, lsize != rsize, lsize, rsize);
    return report_collections(ar, exprs, file, line, tl);
}

// A predicate that holds for whatever object it is given.
struct accept_any {
    template <typename E>
    bool operator()(E const&) const { return true; }
};


}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
