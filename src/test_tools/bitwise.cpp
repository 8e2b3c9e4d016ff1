// Bitwise equality of integral operands, bit by bit.
#include <vexil/test/tools/backend.hpp>

#include <cstddef>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Compares two integers over the width they share, the smaller of the two bit counts, and gathers
// the differing positions in one message before the result goes to report_assertion. Unequal
// widths fail the check too, even when the shared bits agree. The light entry point unpacks its
// record, which must hold two operands, and takes the same path.
bool report_bitwise(unsigned long long l, std::size_t lbits, unsigned long long r, std::size_t rbits,
                    char const* lexpr, char const* rexpr, const_string file, std::uint64_t line, tool_level tl) {
    assertion_result ar(true);
    std::size_t const bits = lbits < rbits ? lbits : rbits;
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < bits; ++i) {
        if (((l >> i) & 1u) != ((r >> i) & 1u)) {
            ar = false;
            // The heading is written with the first mismatch and commas follow: 5 against 6 gives
            // "Mismatching bit positions: 0, 1".
            ar.message() << (mismatches++ == 0 ? "Mismatching bit positions: " : ", ") << i;
        }
    }
    if (lbits != rbits) {
        ar = false;
        ar.message() << (mismatches == 0 ? "" : ". ") << "Operand bit sizes mismatch: " << lbits << " != " << rbits;
    }
    assertion_operand const ops[] = {{lexpr, nullptr, nullptr}, {rexpr, nullptr, nullptr}};
    return report_assertion(ar, plain_record(tl, ct_bitwise_equal, file, line, ops, 2));
}

bool report_light_bitwise(light_record const& r, unsigned long long l, std::size_t lbits, unsigned long long rr,
                          std::size_t rbits) {
    return report_bitwise(l, lbits, rr, rbits, r.operands[0].expr, r.operands[1].expr,
                          const_string(r.file, r.file_length), r.line, r.level);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
