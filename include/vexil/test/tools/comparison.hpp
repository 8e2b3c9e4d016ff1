#ifndef VEXIL_TEST_TOOLS_COMPARISON_HPP
#define VEXIL_TEST_TOOLS_COMPARISON_HPP

// The comparison operators of the checks and of VEXIL_TEST: each evaluates
// its operator and names the one that holds when it fails.

#include <vexil/test/tools/backend.hpp>

#include <type_traits>

namespace vexil {
namespace test_tools {
namespace tt_detail {

template <typename T>
struct is_cstring
    : std::integral_constant<bool, std::is_same<typename std::decay<T>::type, char*>::value ||
                                       std::is_same<typename std::decay<T>::type, char const*>::value> {};
template <typename T>
struct is_wcstring
    : std::integral_constant<bool, std::is_same<typename std::decay<T>::type, wchar_t*>::value ||
                                       std::is_same<typename std::decay<T>::type, wchar_t const*>::value> {};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#endif

// C strings compare by content; everything else with its own operators.
struct equal_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) {
        if constexpr (is_cstring<L>::value && is_cstring<R>::value)
            return equal_impl(static_cast<char const*>(l), static_cast<char const*>(r)).predicate_value;
        else if constexpr (is_wcstring<L>::value && is_wcstring<R>::value)
            return equal_impl(static_cast<wchar_t const*>(l), static_cast<wchar_t const*>(r)).predicate_value;
        else
            return static_cast<bool>(l == r);
    }
    static char const* negation() { return " != "; }
};
struct ne_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) {
        if constexpr ((is_cstring<L>::value && is_cstring<R>::value) ||
                      (is_wcstring<L>::value && is_wcstring<R>::value))
            return !equal_op::eval(l, r);
        else
            return static_cast<bool>(l != r);
    }
    static char const* negation() { return " == "; }
};
struct lt_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l < r); }
    static char const* negation() { return " >= "; }
};
struct le_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l <= r); }
    static char const* negation() { return " > "; }
};
struct gt_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l > r); }
    static char const* negation() { return " <= "; }
};
struct ge_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l >= r); }
    static char const* negation() { return " < "; }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
