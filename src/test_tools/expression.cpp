// VEXIL_TEST's entry points, for both headers: the operands arrive as
// pointers plus printers and are printed here, as the reporting path of the
// decomposed assertion prints them.
#include "test_tools/built_assertion.hpp"

#include <vexil/test/tools/decomposition.hpp>
#include <vexil/test/tools/expression.hpp>

#include <cstddef>
#include <ios>
#include <ostream>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {

// The char printers switch the stream to hex: each operand is printed with
// the flags the text had before it.
void print_kept(std::ostream& os, assertion_operand const& op, std::ios_base::fmtflags flags) {
    if (op.print) op.print(os, op.value);
    os.flags(flags);
}

// The values of a record as the sentence shows them.
class expression_lazy : public lazy_ostream {
public:
    explicit expression_lazy(expression_record const& r) noexcept : lazy_ostream(false), m_record(r) {}
    std::ostream& operator()(std::ostream& os) const override {
        print_expression(os, m_record);
        return os;
    }

private:
    expression_record const& m_record;
};

const_string file_of(expression_record const& r) { return const_string(r.file, r.file_length); }

}  // namespace

void print_expression(std::ostream& os, expression_record const& r) {
    std::ios_base::fmtflags const flags = os.flags();
    if (r.operand_count >= 2 && r.operands) {
        print_kept(os, r.operands[0], flags);
        if (r.negation) os << r.negation;
        print_kept(os, r.operands[1], flags);
    } else if (r.operand_count == 1 && r.operands && r.operands[0].print) {
        os << "(bool)";
        print_kept(os, r.operands[0], flags);
        os << " is false";
    }
}

bool is_defined_text(char const* symbol_name, char const* symbol_value) {
    return is_defined_impl(const_string(symbol_name), const_string(symbol_value));
}

bool report_expression_outcome(bool ok, expression_record const& r) {
    return report_built(ok, expression_lazy(r), r.text, r.text_length, file_of(r), r.line, r.level);
}

bool report_expression_tolerant(bool ok, expression_record const& r, long double l, long double rr, tolerance_t t) {
    return report_tolerant(ok, expression_lazy(r), l, rr, t, r.text, r.text_length, file_of(r), r.line, r.level);
}

element_comparison::element_comparison() : m_result(new assertion_result(true)), m_count(0) {}

element_comparison::~element_comparison() { delete static_cast<assertion_result*>(m_result); }

void element_comparison::mismatch(std::size_t pos, assertion_operand const& left, char const* negation,
                                  assertion_operand const& right) {
    element_mismatch(*static_cast<assertion_result*>(m_result), m_count, pos, operand_lazy(left), negation,
                     operand_lazy(right));
}

bool element_comparison::report(expression_record const& r, std::size_t lsize, std::size_t rsize,
                                tolerance_t const* given) {
    assertion_result& ar = *static_cast<assertion_result*>(m_result);
    collection_end(ar, m_count, lsize != rsize, lsize, rsize);
    return report_per_element(ar, expression_lazy(r), lsize != rsize, given, r.text, r.text_length, file_of(r),
                              r.line, r.level);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
