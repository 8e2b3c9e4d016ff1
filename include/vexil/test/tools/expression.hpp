#ifndef VEXIL_TEST_TOOLS_EXPRESSION_HPP
#define VEXIL_TEST_TOOLS_EXPRESSION_HPP

// VEXIL_TEST for both headers: `start <= a == b` captures both operands so
// that a failure prints their values; the refusal of && and ||; the
// modifiers; and the plain-type entry points of the library it ends in. The
// headers differ only in how they print a value and walk a range: each names
// its printing policy in VEXIL_TT_EXPR_PRINTING, a struct with
//   template <typename T> static value_printer printer();
//   template <typename T> static constexpr bool is_range;
//   template <typename T> using element;   // what a range holds
//   static begin(r), end(r).
// No standard header beyond <cstddef> and <cstdint>.

#include <vexil/test/config.hpp>
#include <vexil/test/support/preprocessor.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/core.hpp>
#include <vexil/test/tools/modifiers.hpp>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// What <type_traits> and <utility> would give, for the headers that cannot
// include them.
namespace plain {

template <typename T>
T&& declval() noexcept;
template <typename...>
using void_t = void;
struct no {
    static constexpr bool value = false;
};
struct yes {
    static constexpr bool value = true;
};
template <typename T, typename U>
struct same : no {};
template <typename T>
struct same<T, T> : yes {};

// T without reference and const.
template <typename T>
struct strip {
    using type = T;
};
template <typename T>
struct strip<T const> : strip<T> {};
template <typename T>
struct strip<T&> : strip<T> {};

template <typename T>
struct is_floating_point : no {};
template <>
struct is_floating_point<float> : yes {};
template <>
struct is_floating_point<double> : yes {};
template <>
struct is_floating_point<long double> : yes {};

template <typename T>
struct is_integral : no {};
#define VEXIL_TT_INTEGRAL(T) \
    template <>              \
    struct is_integral<T> : yes {}
VEXIL_TT_INTEGRAL(bool);
VEXIL_TT_INTEGRAL(char);
VEXIL_TT_INTEGRAL(signed char);
VEXIL_TT_INTEGRAL(unsigned char);
VEXIL_TT_INTEGRAL(wchar_t);
VEXIL_TT_INTEGRAL(char16_t);
VEXIL_TT_INTEGRAL(char32_t);
#if defined(__cpp_char8_t)
VEXIL_TT_INTEGRAL(char8_t);
#endif
VEXIL_TT_INTEGRAL(short);
VEXIL_TT_INTEGRAL(unsigned short);
VEXIL_TT_INTEGRAL(int);
VEXIL_TT_INTEGRAL(unsigned);
VEXIL_TT_INTEGRAL(long);
VEXIL_TT_INTEGRAL(unsigned long);
VEXIL_TT_INTEGRAL(long long);
VEXIL_TT_INTEGRAL(unsigned long long);
#undef VEXIL_TT_INTEGRAL

template <typename T>
struct is_arithmetic {
    static constexpr bool value = is_integral<T>::value || is_floating_point<T>::value;
};
template <typename T>
struct is_arithmetic<T const> : is_arithmetic<T> {};

template <typename T>
struct dependent_false : no {};

}  // namespace plain

using plain::dependent_false;

// ---------------------------------------------------------------------------
// The library's side. A VEXIL_TEST assertion as plain types: the expression as
// written and its operands (left and right of a comparison, or the value
// alone, whose printer is null for a bool: a false bool needs no text).
struct expression_record {
    tool_level level;
    char const* file;
    std::size_t file_length;
    ::vexil::detail::uint64 line;
    char const* text;
    std::size_t text_length;
    assertion_operand const* operands;
    std::size_t operand_count;
    char const* negation;  // the operator that holds between failed operands
};

// A comparison or a value, passed or failed.
VEXIL_TEST_API bool report_expression_outcome(bool ok, expression_record const& record);
// A comparison under a tolerance: with the relative difference of l and r.
VEXIL_TEST_API bool report_expression_tolerant(bool ok, expression_record const& record, long double l,
                                               long double r, tolerance_t t);
// The values part of the sentence: "1 != 2", or "(bool)0 is false".
VEXIL_TEST_API void print_expression(std::ostream& os, expression_record const& record);

// The tolerance a decorator gives the current test case's floating-point
// comparisons in VEXIL_TEST; a value of 0 means exact comparison.
VEXIL_TEST_API tolerance_t default_tolerance();
VEXIL_TEST_API bool within_tolerance(long double l, long double r, tolerance_t t);

// VEXIL_IS_DEFINED: value is "= " and the symbol's expansion.
VEXIL_TEST_API bool is_defined_text(char const* symbol_name, char const* symbol_value);

// Two collections compared element by element (per_element()): the header's
// loop hands each mismatch over, then the sizes.
class VEXIL_TEST_API element_comparison {
public:
    element_comparison();
    ~element_comparison();
    element_comparison(element_comparison const&) = delete;
    element_comparison& operator=(element_comparison const&) = delete;

    void mismatch(std::size_t pos, assertion_operand const& left, char const* negation,
                  assertion_operand const& right);
    // record: the whole comparison, printed when the sizes differ; given: the
    // tolerance of the modifier, refused when invalid.
    bool report(expression_record const& record, std::size_t lsize, std::size_t rsize, tolerance_t const* given);

private:
    void* m_result;  // the assertion_result being built
    std::size_t m_count;
};

// ---------------------------------------------------------------------------
// The decomposition.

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

template <typename L, typename R, typename Op>
struct binary_expr : short_circuit_guard {
    L const& l;
    R const& r;
    bool evaluate() const { return Op::eval(l, r); }
};

template <typename T>
struct value_expr : short_circuit_guard {
    T const& v;
    bool evaluate() const { return !!v; }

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

struct expr_start {
    template <typename T>
    value_expr<T> operator<=(T const& v) const { return {{}, v}; }
};

template <typename T>
struct is_binary_expr : plain::no {};
template <typename L, typename R, typename Op>
struct is_binary_expr<binary_expr<L, R, Op>> : plain::yes {};

// ---------------------------------------------------------------------------
// Modifiers

struct expression_modifiers {
    bool has_tolerance = false;
    tolerance_t tol{0, false};

    void add(tolerance_t t) {
        has_tolerance = true;
        tol = t;
    }
    void add(per_element_t) {}
    void add(lexicographic_t) {}
};

template <typename... M>
inline expression_modifiers make_modifiers(M const&... m) {
    expression_modifiers mods;
    (mods.add(m), ...);
    return mods;
}

// Operands a tolerance applies to: numbers, at least one of them floating-point.
template <typename L, typename R>
struct tolerant_operands {
    static constexpr bool value = plain::is_arithmetic<L>::value && plain::is_arithmetic<R>::value &&
                                  (plain::is_floating_point<typename plain::strip<L>::type>::value ||
                                   plain::is_floating_point<typename plain::strip<R>::type>::value);
};

// Each operator under a tolerance: equality is closeness, and an ordering
// holds strictly only beyond the tolerance.
template <typename Op>
inline bool tolerant_eval(bool lt, bool gt, bool close) {
    if constexpr (plain::same<Op, equal_op>::value)
        return close;
    else if constexpr (plain::same<Op, ne_op>::value)
        return !close;
    else if constexpr (plain::same<Op, lt_op>::value)
        return lt && !close;
    else if constexpr (plain::same<Op, le_op>::value)
        return lt || close;
    else if constexpr (plain::same<Op, gt_op>::value)
        return gt && !close;
    else
        return gt || close;
}

// ---------------------------------------------------------------------------
// The reporting. A failed operand reaches the library through a pointer and
// its policy's printer; a scalar is copied first, so that a checked loop
// variable need not live in memory for the sake of the path that reports it.

template <typename T>
struct passed_by_value {
    static constexpr bool value = plain::is_arithmetic<T>::value || __is_enum(T);
};
template <typename T>
struct passed_by_value<T*> : plain::yes {};
template <>
struct passed_by_value<decltype(nullptr)> : plain::yes {};

template <typename T, bool = passed_by_value<T>::value>
struct reported_operand {
    using type = T const&;
};
template <typename T>
struct reported_operand<T, true> {
    using type = T;
};

template <typename P, typename T>
inline assertion_operand operand_of(T const& v) noexcept {
    return assertion_operand{nullptr, &v, P::template printer<T>()};
}

template <typename P, typename T>
inline bool report_value(bool ok, typename reported_operand<T>::type v, expression_record const& where) {
    assertion_operand const op{nullptr, &v, plain::same<T, bool>::value ? nullptr : P::template printer<T>()};
    expression_record rec = where;
    rec.operands = &op;
    rec.operand_count = 1;
    return report_expression_outcome(ok, rec);
}

template <typename P, typename L, typename R>
inline bool report_comparison(bool ok, typename reported_operand<L>::type l, typename reported_operand<R>::type r,
                              char const* negation, expression_record const& where) {
    assertion_operand const ops[] = {operand_of<P, L>(l), operand_of<P, R>(r)};
    expression_record rec = where;
    rec.operands = ops;
    rec.operand_count = 2;
    rec.negation = negation;
    return report_expression_outcome(ok, rec);
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wfloat-equal"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#endif

template <typename Op, typename A, typename B>
inline bool compare_elements(A const& a, B const& b, bool tolerant_comparison, tolerance_t t) {
    if constexpr (tolerant_operands<A, B>::value) {
        if (tolerant_comparison)
            return tolerant_eval<Op>(a < b, a > b,
                                     within_tolerance(static_cast<long double>(a), static_cast<long double>(b), t));
    }
    return Op::eval(a, b);
}

template <typename P, typename L, typename R>
inline bool lexicographically_less(L const& l, R const& r) {
    auto il = P::begin(l);
    auto ir = P::begin(r);
    for (; il != P::end(l) && ir != P::end(r); ++il, ++ir) {
        if (*il < *ir) return true;
        if (*ir < *il) return false;
    }
    return !(il != P::end(l)) && ir != P::end(r);
}

template <typename P, typename Op, typename L, typename R>
inline bool report_per_element_expression(L const& l, R const& r, expression_modifiers const& m,
                                          expression_record const& where) {
    std::size_t lsize = 0, rsize = 0;
    for (auto it = P::begin(l); it != P::end(l); ++it) ++lsize;
    for (auto it = P::begin(r); it != P::end(r); ++it) ++rsize;
    element_comparison check;
    if (lsize == rsize) {
        // Floating-point elements take the modifier's tolerance, or the decorator's.
        using l_elem = typename P::template element<L>;
        using r_elem = typename P::template element<R>;
        tolerance_t t = m.tol;
        bool tolerant_comparison = m.has_tolerance;
        if constexpr (tolerant_operands<l_elem, r_elem>::value) {
            if (!m.has_tolerance) {
                t = default_tolerance();
                tolerant_comparison = t.value != 0;
            }
        }
        auto ir = P::begin(r);
        std::size_t pos = 0;
        for (auto il = P::begin(l); il != P::end(l); ++il, ++ir, ++pos) {
            auto const& a = *il;
            auto const& b = *ir;
            using a_t = typename plain::strip<decltype(a)>::type;
            using b_t = typename plain::strip<decltype(b)>::type;
            if (!compare_elements<Op>(a, b, tolerant_comparison, t))
                check.mismatch(pos, operand_of<P, a_t>(a), Op::negation(), operand_of<P, b_t>(b));
        }
    }
    assertion_operand const ops[] = {operand_of<P>(l), operand_of<P>(r)};
    expression_record rec = where;
    rec.operands = ops;
    rec.operand_count = 2;
    rec.negation = Op::negation();
    return check.report(rec, lsize, rsize, m.has_tolerance ? &m.tol : nullptr);
}

// per_element and lexicographic choose what is compiled, so they are known
// from the modifiers' types; the tolerance is a value.
template <typename P, bool PerElement, bool Lexicographic, typename L, typename R, typename Op>
inline bool report_binary_expression(binary_expr<L, R, Op> const& e, expression_modifiers const& m,
                                     expression_record const& where) {
    static_assert(!(PerElement && Lexicographic), "per_element() and lexicographic() exclude each other");
    if constexpr (PerElement || Lexicographic) {
        static_assert(P::template is_range<L> && P::template is_range<R>,
                      "per_element() and lexicographic() compare two collections");
    }
    if constexpr (PerElement) {
        return report_per_element_expression<P, Op>(e.l, e.r, m, where);
    } else if constexpr (Lexicographic) {
        bool ok = false;
        if constexpr (plain::same<Op, lt_op>::value)
            ok = lexicographically_less<P>(e.l, e.r);
        else if constexpr (plain::same<Op, le_op>::value)
            ok = !lexicographically_less<P>(e.r, e.l);
        else if constexpr (plain::same<Op, gt_op>::value)
            ok = lexicographically_less<P>(e.r, e.l);
        else if constexpr (plain::same<Op, ge_op>::value)
            ok = !lexicographically_less<P>(e.l, e.r);
        else
            static_assert(dependent_false<Op>::value, "lexicographic() applies to <, <=, > and >=");
        if (ok && take_passed_shortcut()) return true;
        return report_comparison<P, L, R>(ok, e.l, e.r, Op::negation(), where);
    } else {
        if constexpr (tolerant_operands<L, R>::value) {
            tolerance_t const t = m.has_tolerance ? m.tol : default_tolerance();
            if (m.has_tolerance || t.value != 0) {
                bool const close = within_tolerance(static_cast<long double>(e.l), static_cast<long double>(e.r), t);
                bool const ok = tolerant_eval<Op>(e.l < e.r, e.l > e.r, close);
                assertion_operand const ops[] = {operand_of<P>(e.l), operand_of<P>(e.r)};
                expression_record rec = where;
                rec.operands = ops;
                rec.operand_count = 2;
                rec.negation = Op::negation();
                return report_expression_tolerant(ok, rec, static_cast<long double>(e.l),
                                                  static_cast<long double>(e.r), t);
            }
        }
        bool const ok = e.evaluate();
        if (ok && take_passed_shortcut()) return true;
        return report_comparison<P, L, R>(ok, e.l, e.r, Op::negation(), where);
    }
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

template <typename M, typename... Ms>
struct any_of {
    static constexpr bool value = (plain::same<M, Ms>::value || ... || false);
};

template <typename P, typename... M>
inline bool report_expression(undecomposable, char const*, std::size_t, char const*, std::size_t,
                              ::vexil::detail::uint64, tool_level, M const&...) {
    return false;
}

template <typename P, typename T, typename... M>
inline bool report_expression(value_expr<T> const& e, char const* text, std::size_t length, char const* file,
                              std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl, M const&...) {
    bool const ok = e.evaluate();
    if (ok && take_passed_shortcut()) return true;
    expression_record const rec{tl, file, file_length, line, text, length, nullptr, 0, nullptr};
    return report_value<P, T>(ok, e.v, rec);
}

template <typename P, typename L, typename R, typename Op, typename... M>
inline bool report_expression(binary_expr<L, R, Op> const& e, char const* text, std::size_t length,
                              char const* file, std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl,
                              M const&... m) {
    expression_record const rec{tl, file, file_length, line, text, length, nullptr, 0, nullptr};
    return report_binary_expression<P, any_of<per_element_t, M...>::value, any_of<lexicographic_t, M...>::value>(
        e, make_modifiers(m...), rec);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

// ---------------------------------------------------------------------------
// Macros

// `start <= a == b` is meant to group as written; silence the hint about it.
#define VEXIL_TT_EXPR(E, E_TEXT, TL)                                                                      \
    do {                                                                                                  \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wparentheses\"")               \
        ::vexil::test_tools::tt_detail::report_expression<VEXIL_TT_EXPR_PRINTING>(                       \
            ::vexil::test_tools::tt_detail::expr_start() <= E, E_TEXT, sizeof(E_TEXT) - 1, __FILE__,      \
            sizeof(__FILE__) - 1, static_cast<::vexil::detail::uint64>(__LINE__), ::vexil::test_tools::tt_detail::TL); \
        _Pragma("GCC diagnostic pop")                                                                     \
    } while (false)

// With modifiers after the expression (tolerance, per_element, lexicographic).
#define VEXIL_TT_EXPR_MOD(E, E_TEXT, TL, ...)                                                             \
    do {                                                                                                  \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wparentheses\"")               \
        ::vexil::test_tools::tt_detail::report_expression<VEXIL_TT_EXPR_PRINTING>(                       \
            ::vexil::test_tools::tt_detail::expr_start() <= E, E_TEXT, sizeof(E_TEXT) - 1, __FILE__,      \
            sizeof(__FILE__) - 1, static_cast<::vexil::detail::uint64>(__LINE__), ::vexil::test_tools::tt_detail::TL, \
            __VA_ARGS__);                                                                                 \
        _Pragma("GCC diagnostic pop")                                                                     \
    } while (false)

// VEXIL_TEST(E) or VEXIL_TEST(E, modifier...): the first argument is the expression.
#define VEXIL_TT_EXPR_SELECT(TL, ...) VEXIL_PP_CAT(VEXIL_TT_EXPR_ARGS_, VEXIL_PP_NARG(__VA_ARGS__))(TL, __VA_ARGS__)
#define VEXIL_TT_EXPR_ARGS_1(TL, E) VEXIL_TT_EXPR(E, #E, TL)
#define VEXIL_TT_EXPR_ARGS_2(TL, E, ...) VEXIL_TT_EXPR_MOD(E, #E, TL, __VA_ARGS__)
#define VEXIL_TT_EXPR_ARGS_3(TL, E, ...) VEXIL_TT_EXPR_MOD(E, #E, TL, __VA_ARGS__)
#define VEXIL_TT_EXPR_ARGS_4(TL, E, ...) VEXIL_TT_EXPR_MOD(E, #E, TL, __VA_ARGS__)

// Decomposed expressions: VEXIL_TEST(a == b) prints both operands on failure
#define VEXIL_TEST_WARN(...) VEXIL_TT_EXPR_SELECT(tl_warn, __VA_ARGS__)
#define VEXIL_TEST(...) VEXIL_TT_EXPR_SELECT(tl_check, __VA_ARGS__)
#define VEXIL_TEST_CHECK(...) VEXIL_TT_EXPR_SELECT(tl_check, __VA_ARGS__)
#define VEXIL_TEST_REQUIRE(...) VEXIL_TT_EXPR_SELECT(tl_critical, __VA_ARGS__)

// True when SYMBOL is a defined preprocessor symbol.
#define VEXIL_IS_DEFINED(SYMBOL) \
    ::vexil::test_tools::tt_detail::is_defined_text(#SYMBOL, VEXIL_PP_STRINGIZE(= SYMBOL))

#endif
