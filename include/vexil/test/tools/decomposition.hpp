#ifndef VEXIL_TEST_TOOLS_DECOMPOSITION_HPP
#define VEXIL_TEST_TOOLS_DECOMPOSITION_HPP

// Expression decomposition for VEXIL_TEST, the umbrella's side: its printing
// policy for tools/expression.hpp, and the lazy-expression forms of the
// reporting calls.

#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/expression.hpp>
#include <vexil/test/tools/modifiers.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <type_traits>

namespace vexil {
namespace test_tools {

namespace tt_detail {

// Values printed by print_log_value, ranges walked by std::begin and std::end
// (or the range's own, found by argument-dependent lookup).
struct umbrella_printing {
    template <typename T>
    static value_printer printer() noexcept {
        return &print_operand<T>;
    }
    template <typename T>
    static constexpr bool is_range = printer_traits::is_range<T>::value;
    template <typename T>
    using element = printer_traits::element_t<T>;
    template <typename T>
    static auto begin(T const& r) {
        using printer_traits::begin;
        return begin(r);
    }
    template <typename T>
    static auto end(T const& r) {
        using printer_traits::end;
        return end(r);
    }
};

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
VEXIL_TEST_API void element_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos,
                                     lazy_ostream const& left, char const* negation, lazy_ostream const& right);

// The values part of a decomposed expression.
template <typename P, typename L, typename R, typename Op>
inline void print_operands(std::ostream& os, binary_expr<L, R, Op> const& e) {
    assertion_operand const ops[] = {operand_of<P>(e.l), operand_of<P>(e.r)};
    print_expression(os, expression_record{tl_check, "", 0, 0, "", 0, ops, 2, Op::negation()});
}
template <typename P, typename T>
inline void print_operands(std::ostream& os, value_expr<T> const& e) {
    assertion_operand const op{nullptr, &e.v, std::is_same<T, bool>::value ? nullptr : P::template printer<T>()};
    print_expression(os, expression_record{tl_check, "", 0, 0, "", 0, &op, 1, nullptr});
}

// The values part of a decomposed expression, as a lazy expression.
template <typename E>
class expression_value : public lazy_ostream {
public:
    explicit expression_value(E const& e) noexcept : lazy_ostream(false), m_e(e) {}
    std::ostream& operator()(std::ostream& os) const override {
        print_operands<umbrella_printing>(os, m_e);
        return os;
    }

private:
    E const& m_e;
};

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
