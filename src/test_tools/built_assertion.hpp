#ifndef VEXIL_TEST_SRC_TEST_TOOLS_BUILT_ASSERTION_HPP
#define VEXIL_TEST_SRC_TEST_TOOLS_BUILT_ASSERTION_HPP

// The reporting end of VEXIL_TEST, shared by its plain, tolerant and
// element-wise forms.
#include <vexil/test/tools/backend.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// The printer of an operand given as a lazy expression.
void print_lazy(std::ostream& os, void const* value);

// An operand given as pointer plus printer, seen as a lazy expression.
class operand_lazy : public lazy_ostream {
public:
    explicit operand_lazy(assertion_operand const& op) noexcept : lazy_ostream(false), m_op(op) {}
    std::ostream& operator()(std::ostream& os) const override {
        if (m_op.print) m_op.print(os, m_op.value);
        return os;
    }

private:
    assertion_operand m_op;
};

// What a lazy value prints.
std::string render(lazy_ostream const& value);

// The sentence of the expression as written, with the outcome's message after it.
bool report_built_outcome(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                          std::uint64_t line, tool_level tl);

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
