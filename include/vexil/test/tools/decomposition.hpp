#ifndef VEXIL_TEST_TOOLS_DECOMPOSITION_HPP
#define VEXIL_TEST_TOOLS_DECOMPOSITION_HPP

// Expression decomposition for VEXIL_TEST: `start <= a == b` captures both
// operands so that a failure prints their values.

#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <type_traits>

namespace vexil {
namespace test_tools {
namespace tt_detail {

template <typename T>
struct dependent_false : std::false_type {};

// `start <= a == 1 && b == 3` would bind as `(start <= a == 1) && (b == 3)`:
// the right-hand side would be evaluated even when the left fails, and its
// operands never printed. Asked for with a message instead of a wall of errors.
struct short_circuit_guard {
    template <typename R>
    void operator&&(R const&) const {
        static_assert(dependent_false<R>::value,
                      "VEXIL_TEST cannot decompose && or ||: wrap the expression in parentheses, "
                      "as in VEXIL_TEST((a == 1 && b == 3))");
    }
    template <typename R>
    void operator||(R const&) const {
        static_assert(dependent_false<R>::value,
                      "VEXIL_TEST cannot decompose && or ||: wrap the expression in parentheses, "
                      "as in VEXIL_TEST((a == 1 || b == 3))");
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif

template <typename L, typename R, typename Op>
struct binary_expr : short_circuit_guard {
    L const& l;
    R const& r;
    bool evaluate() const { return Op::eval(l, r); }
    // The char printers leave hex on the stream: the other operand must not inherit it.
    void report(std::ostream& os) const {
        std::ios_base::fmtflags const flags = os.flags();
        os << print_helper(l);
        os.flags(flags);
        os << Op::negation() << print_helper(r);
        os.flags(flags);
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

template <typename T>
struct value_expr : short_circuit_guard {
    T const& v;
    bool evaluate() const { return !!v; }
    void report(std::ostream& os) const {
        if constexpr (!std::is_same<T, bool>::value) os << "(bool)" << print_helper(v) << " is false";
    }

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

template <typename E>
inline bool report_expression(E const& e, char const* text, std::size_t length, const_string file,
                              std::uint64_t line, tool_level tl) {
    return report_built(e.evaluate(), expression_value<E>(e), text, length, file, line, tl);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
