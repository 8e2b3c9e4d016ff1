#ifndef VEXIL_TEST_TOOLS_COMPARISON_HPP
#define VEXIL_TEST_TOOLS_COMPARISON_HPP

// The comparison operators of the checks and of VEXIL_TEST: each evaluates
// its operator and names the one that holds when it fails.

#include <vexil/test/tools/core.hpp>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Whether T, as deduced from an operand, is a C string of C. Written out,
// without <type_traits>, so that the light header can use it.
template <typename T, typename C>
struct is_c_string_of {
    static constexpr bool value = false;
};
template <typename C>
struct is_c_string_of<C*, C> {
    static constexpr bool value = true;
};
template <typename C>
struct is_c_string_of<C const*, C> {
    static constexpr bool value = true;
};
template <typename C, std::size_t N>
struct is_c_string_of<C[N], C> {
    static constexpr bool value = true;
};
template <typename T, typename C>
struct is_c_string_of<T const, C> : is_c_string_of<T, C> {};

template <typename T>
using is_cstring = is_c_string_of<T, char>;
template <typename T>
using is_wcstring = is_c_string_of<T, wchar_t>;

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
            return cstring_equal(static_cast<char const*>(l), static_cast<char const*>(r));
        else if constexpr (is_wcstring<L>::value && is_wcstring<R>::value)
            return cstring_equal(static_cast<wchar_t const*>(l), static_cast<wchar_t const*>(r));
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
