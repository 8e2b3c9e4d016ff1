/*
 * Turns the expression of a check into an object that remembers both operands by reference,
 * decides whether it holds, and passes the result to the library with a lazily printed
 * description. An `expr_start` on the left of `<=` yields a `value_expr`; a comparison operator on
 * that yields a `binary_expr`, whose operator is a type from the comparison header.
 * `report_expression` then picks the path at compile time from the expression type and the
 * modifier types: plain, tolerant, element by element or lexicographic. Nothing here copies an
 * operand, so the report has to be made while the operands are still alive.
 */
#ifndef VEXIL_TEST_TOOLS_DECOMPOSITION_HPP
#define VEXIL_TEST_TOOLS_DECOMPOSITION_HPP

// Expression decomposition for VEXIL_TEST: `start <= a == b` captures both
// operands so that a failure prints their values.

#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/modifiers.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <type_traits>

namespace vexil {
namespace test_tools {

namespace tt_detail {

// Holds the run-time part of the modifiers. Only a tolerance carries a value; the two marker types
// are accepted so that one fold can take them all, and are acted on through their types in
// `report_expression`.
struct expression_modifiers {
    bool has_tolerance = false;
    tolerance_t tol{0, false};

    void add(tolerance_t t) {
        // Kept apart from the value so that an explicit tolerance of 0 differs from no tolerance
        // at all, which falls back to `default_tolerance()`.
        has_tolerance = true;
        tol = t;
    }
    void add(per_element_t) {}
    void add(lexicographic_t) {}
};

// The comma fold runs left to right, so when several tolerances are given the last one wins. An
// empty pack leaves the defaults.
template <typename... M>
inline expression_modifiers make_modifiers(M const&... m) {
    expression_modifiers mods;
    (mods.add(m), ...);
    return mods;
}

// The tolerance a decorator gives the current test case's floating-point
// comparisons in VEXIL_TEST; a value of 0 means exact comparison.
VEXIL_TEST_API tolerance_t default_tolerance();
VEXIL_TEST_API bool within_tolerance(long double l, long double r, tolerance_t t);
// A failed or passed tolerant comparison, with the relative difference and the tolerance.
VEXIL_TEST_API bool report_tolerant(bool ok, lazy_ostream const& values, long double l, long double r, tolerance_t t,
                                    char const* text, std::size_t length, const_string file, std::uint64_t line,
                                    tool_level tl);
// An element-wise comparison: the sentence of the expression, and the mismatches.
VEXIL_TEST_API bool report_per_element(assertion_result const& ar, char const* text, std::size_t length,
                                       const_string file, std::uint64_t line, tool_level tl);
// The same with both collections, printed when their sizes differ, and the
// tolerance the check was given, if any, refused when it is invalid.
VEXIL_TEST_API bool report_per_element(assertion_result const& ar, lazy_ostream const& values, bool sizes_differ,
                                       tolerance_t const* given, char const* text, std::size_t length,
                                       const_string file, std::uint64_t line, tool_level tl);
// `ar` and `count` are in-out: the caller's loop passes the same two for each mismatch, then hands
// them to `collection_end`.
VEXIL_TEST_API void element_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos,
                                     lazy_ostream const& left, char const* negation, lazy_ostream const& right);

// Depends on a template parameter, so a static_assert on it fires when the enclosing template or
// branch is instantiated, not when the header is parsed.
template <typename T>
struct dependent_false : std::false_type {};

// `start <= a == 1 && b == 3` would bind as `(start <= a == 1) && (b == 3)`:
// the right-hand side would be evaluated even when the left fails, and its
// operands never printed. Asked for with a message instead of a wall of errors.
// What an unparenthesized && or || gives: accepted by report_expression, so
// that the static_assert is the only error the user reads.
struct undecomposable {};

struct short_circuit_guard {
    template <typename R>
    undecomposable operator&&(R const&) const {
        static_assert(dependent_false<R>::value,
                      "VEXIL_TEST cannot decompose && or ||: wrap the expression in parentheses, "
                      "as in VEXIL_TEST((a == 1 && b == 3))");
        return {};
    }
    template <typename R>
    undecomposable operator||(R const&) const {
        static_assert(dependent_false<R>::value,
                      "VEXIL_TEST cannot decompose && or ||: wrap the expression in parentheses, "
                      "as in VEXIL_TEST((a == 1 || b == 3))");
        return {};
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif

template <typename L, typename R, typename Op>
struct binary_expr : short_circuit_guard {
    // References, not copies: a temporary operand lives until the end of the full expression that
    // created it, so storing this object for later use would leave it dangling.
    L const& l;
    R const& r;
    bool evaluate() const { return Op::eval(l, r); }
    // The char printers leave hex on the stream: the other operand must not inherit it.
    void report(std::ostream& os) const {
        std::ios_base::fmtflags const flags = os.flags();
        os << print_helper(l);
        os.flags(flags);
        os << Op::negation() << print_helper(r);
        // Restored a second time so that the right operand's flags do not leak into whatever the
        // caller prints next.
        os.flags(flags);
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// A lone operand, before or without a comparison. T is deduced through a reference, so a string
// literal such as "abc" stays `char[4]` and is still recognised as a C string by the operators.
template <typename T>
struct value_expr : short_circuit_guard {
    T const& v;
    // The double negation also accepts types whose conversion to bool is explicit.
    bool evaluate() const { return !!v; }
    void report(std::ostream& os) const {
        // An int 0 prints as "(bool)0 is false". A plain bool adds nothing, since its value is
        // already implied by the failure.
        if constexpr (!std::is_same<T, bool>::value) os << "(bool)" << print_helper(v) << " is false";
    }

    // The result refers to the operand itself, not to this object, so the intermediate
    // `value_expr` may go away. The empty braces initialize the guard base of the aggregate.
    template <typename R>
    binary_expr<T, R, equal_op> operator==(R const& r) const { return {{}, v, r}; }
    template <typename R>
    binary_expr<T, R, ne_op> operator!=(R const& r) const { return {{}, v, r}; }
    template <typename R>
    binary_expr<T, R, lt_op> operator<(R const& r) const { return {{}, v, r}; }
    template <typename R>
    binary_expr<T, R, le_op> operator<=(R const& r) const { return {{}, v, r}; }
    template <typename R>
    binary_expr<T, R, gt_op> operator>(R const& r) const { return {{}, v, r}; }
    template <typename R>
    binary_expr<T, R, ge_op> operator>=(R const& r) const { return {{}, v, r}; }
};

// `<=` binds tighter than `==` and groups from the left with `<`, while arithmetic binds tighter
// still: `start <= a + b == c` captures the sum `a + b` first, then compares it with `c`.
struct expr_start {
    template <typename T>
    value_expr<T> operator<=(T const& v) const { return {{}, v}; }
};

// Defers the formatting: the operands are printed only if the library invokes the call operator.
// It keeps a reference to the expression, which must outlive it.
template <typename E>
class expression_value : public lazy_ostream {
public:
    explicit expression_value(E const& e) noexcept : lazy_ostream(false), m_e(e) {}
    std::ostream& operator()(std::ostream& os) const override {
        m_e.report(os);
        return os;
    }

private:
    E const& m_e;
};

template <typename T>
struct is_binary_expr : std::false_type {};
template <typename L, typename R, typename Op>
struct is_binary_expr<binary_expr<L, R, Op>> : std::true_type {};

// Operands a tolerance applies to: numbers, at least one of them floating-point.
template <typename L, typename R>
struct tolerant_operands
    : std::integral_constant<bool, std::is_arithmetic<L>::value && std::is_arithmetic<R>::value &&
                                       (std::is_floating_point<L>::value || std::is_floating_point<R>::value)> {};

// Each operator under a tolerance: equality is closeness, and an ordering
// holds strictly only beyond the tolerance.
template <typename Op>
struct tolerant;
template <>
struct tolerant<equal_op> {
    static bool eval(bool, bool, bool close) { return close; }
};
template <>
struct tolerant<ne_op> {
    static bool eval(bool, bool, bool close) { return !close; }
};
template <>
struct tolerant<lt_op> {
    // For 1.0 < 1.05 with a tolerance that makes the two close, `lt` is true but the check fails.
    static bool eval(bool lt, bool, bool close) { return lt && !close; }
};
template <>
struct tolerant<le_op> {
    // For 1.05 <= 1.0 with the same tolerance, `lt` is false but closeness makes the check hold.
    static bool eval(bool lt, bool, bool close) { return lt || close; }
};
template <>
struct tolerant<gt_op> {
    static bool eval(bool, bool gt, bool close) { return gt && !close; }
};
template <>
struct tolerant<ge_op> {
    static bool eval(bool, bool gt, bool close) { return gt || close; }
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wfloat-equal"
#endif

template <typename Op, typename A, typename B>
inline bool compare_elements(A const& a, B const& b, bool tolerant_comparison, tolerance_t t) {
    // For other operand types, a tolerance is ignored and the operator decides, so integers and
    // strings in a collection still compare exactly.
    if constexpr (tolerant_operands<A, B>::value) {
        if (tolerant_comparison)
            return tolerant<Op>::eval(a < b, a > b,
                                      within_tolerance(static_cast<long double>(a), static_cast<long double>(b), t));
    }
    return Op::eval(a, b);
}

// Needs only `<` on the elements. {1, 3} against {1, 2, 9} is decided at the second pair and gives
// false; {1, 2} against {1, 2, 3} runs out on the left first and gives true. Equal or both empty
// ranges give false.
template <typename L, typename R>
inline bool lexicographically_less(L const& l, R const& r) {
    using printer_traits::begin;
    using printer_traits::end;
    auto il = begin(l);
    auto ir = begin(r);
    for (; il != end(l) && ir != end(r); ++il, ++ir) {
        if (*il < *ir) return true;
        if (*ir < *il) return false;
    }
    return !(il != end(l)) && ir != end(r);
}

// Requires the operator to hold for each pair, which matters for `!=`: {1, 2} != {1, 3} fails,
// because the elements at position 0 are equal.
template <typename Op, typename L, typename R>
inline bool report_per_element_expression(L const& l, R const& r, expression_modifiers const& m, char const* text,
                                          std::size_t length, const_string file, std::uint64_t line, tool_level tl) {
    using printer_traits::begin;
    using printer_traits::end;
    assertion_result ar(true);
    std::size_t lsize = 0, rsize = 0;
    // Counted by walking, so no size() is needed, but the ranges are traversed again below and
    // must allow more than one pass.
    for (auto it = begin(l); it != end(l); ++it) ++lsize;
    for (auto it = begin(r); it != end(r); ++it) ++rsize;
    std::size_t count = 0;
    // With different sizes no pair is compared; this also keeps `ir` from running past its end, as
    // the loop tests only `il`.
    if (lsize == rsize) {
        // Floating-point elements take the modifier's tolerance, or the decorator's.
        using l_elem = printer_traits::element_t<L>;
        using r_elem = printer_traits::element_t<R>;
        tolerance_t t = m.tol;
        bool tolerant_comparison = m.has_tolerance;
        if constexpr (tolerant_operands<l_elem, r_elem>::value) {
            if (!m.has_tolerance) {
                t = default_tolerance();
                // A default of 0 selects exact comparison, whereas an explicit 0 keeps the
                // tolerant path.
                tolerant_comparison = t.value != 0;
            }
        }
        auto ir = begin(r);
        std::size_t pos = 0;
        for (auto il = begin(l); il != end(l); ++il, ++ir, ++pos) {
            auto const& a = *il;
            auto const& b = *ir;
            using a_t = typename std::decay<decltype(a)>::type;
            using b_t = typename std::decay<decltype(b)>::type;
            if (!compare_elements<Op>(a, b, tolerant_comparison, t))
                element_mismatch(ar, count, pos, lazy_value<a_t>(a), Op::negation(), lazy_value<b_t>(b));
        }
    }
    collection_end(ar, count, lsize != rsize, lsize, rsize);
    binary_expr<L, R, Op> const whole{{}, l, r};
    // The pointer is null unless the check itself gave a tolerance, so one taken from the
    // decorator is not passed as given.
    return report_per_element(ar, expression_value<binary_expr<L, R, Op>>(whole), lsize != rsize,
                              m.has_tolerance ? &m.tol : nullptr, text, length, file, line, tl);
}

// per_element and lexicographic choose what is compiled, so they are known
// from the modifiers' types; the tolerance is a value.
template <bool PerElement, bool Lexicographic, typename L, typename R, typename Op>
inline bool report_binary_expression(binary_expr<L, R, Op> const& e, expression_modifiers const& m, char const* text,
                                     std::size_t length, const_string file, std::uint64_t line, tool_level tl) {
    static_assert(!(PerElement && Lexicographic), "per_element() and lexicographic() exclude each other");
    if constexpr (PerElement || Lexicographic) {
        static_assert(printer_traits::is_range<L>::value && printer_traits::is_range<R>::value,
                      "per_element() and lexicographic() compare two collections");
    }
    if constexpr (PerElement) {
        return report_per_element_expression<Op>(e.l, e.r, m, text, length, file, line, tl);
    } else if constexpr (Lexicographic) {
        bool ok = false;
        // All four orderings derive from "less" by swapping or negating: `l <= r` is "not r < l",
        // so two equal collections satisfy `<=` and `>=` but neither `<` nor `>`.
        if constexpr (std::is_same<Op, lt_op>::value)
            ok = lexicographically_less(e.l, e.r);
        else if constexpr (std::is_same<Op, le_op>::value)
            ok = !lexicographically_less(e.r, e.l);
        else if constexpr (std::is_same<Op, gt_op>::value)
            ok = lexicographically_less(e.r, e.l);
        else if constexpr (std::is_same<Op, ge_op>::value)
            ok = !lexicographically_less(e.l, e.r);
        else
            static_assert(dependent_false<Op>::value, "lexicographic() applies to <, <=, > and >=");
        return report_built(ok, expression_value<binary_expr<L, R, Op>>(e), text, length, file, line, tl);
    } else {
        if constexpr (tolerant_operands<L, R>::value) {
            // A tolerance written in the check takes precedence over the decorator's.
            tolerance_t const t = m.has_tolerance ? m.tol : default_tolerance();
            if (m.has_tolerance || t.value != 0) {
                bool const close = within_tolerance(static_cast<long double>(e.l), static_cast<long double>(e.r), t);
                // The orderings use the operands' own types; only the closeness test works on the
                // values widened to long double.
                bool const ok = tolerant<Op>::eval(e.l < e.r, e.l > e.r, close);
                return report_tolerant(ok, expression_value<binary_expr<L, R, Op>>(e), static_cast<long double>(e.l),
                                       static_cast<long double>(e.r), t, text, length, file, line, tl);
            }
        }
        return report_built(e.evaluate(), expression_value<binary_expr<L, R, Op>>(e), text, length, file, line, tl);
    }
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Chosen over the general template for the guard's result because its first parameter is more
// specialized. It ignores its arguments and exists to keep the call well-formed.
template <typename... M>
inline bool report_expression(undecomposable, char const*, std::size_t, const_string, std::uint64_t, tool_level,
                              M const&...) {
    return false;
}

template <typename E, typename... M>
inline bool report_expression(E const& e, char const* text, std::size_t length, const_string file,
                              std::uint64_t line, tool_level tl, M const&... m) {
    // The marker types become template arguments here, so only the chosen comparison is
    // instantiated. A lone value takes the other branch, where the modifiers play no part.
    if constexpr (is_binary_expr<E>::value)
        return report_binary_expression<(std::is_same<M, per_element_t>::value || ... || false),
                                        (std::is_same<M, lexicographic_t>::value || ... || false)>(
            e, make_modifiers(m...), text, length, file, line, tl);
    else
        return report_built(e.evaluate(), expression_value<E>(e), text, length, file, line, tl);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
