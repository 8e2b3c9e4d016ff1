// Collections compared element by element: the mismatches listed, the sizes.
#include "test_tools/built_assertion.hpp"

#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/decomposition.hpp>

#include <cstddef>
#include <ios>
#include <ostream>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {
// Limits only the text: with 11 mismatches, 8 are described and collection_end adds "3 more
// mismatching positions".
constexpr std::size_t max_listed_mismatches = 8;
}

void collection_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos, lazy_ostream const& left,
                         lazy_ostream const& right) {
    element_mismatch(ar, count, pos, left, " != ", right);
}

void element_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos, lazy_ostream const& left,
                      char const* negation, lazy_ostream const& right) {
    // The verdict is set before the limit is tested, so a mismatch past the eighth still fails the
    // assertion although it adds no text.
    ar = false;
    if (count < max_listed_mismatches) {
        // The char printers leave hex on the stream: the rest of the text must not inherit it.
        std::ostream& os = ar.message().stream();
        std::ios_base::fmtflags const flags = os.flags();
        os << (count == 0 ? "" : ". ") << "Mismatch at position " << pos << ": " << left;
        os.flags(flags);
        os << negation << right;
        os.flags(flags);
    }
    // Counts unlisted mismatches too: collection_end subtracts the limit from this total, and a
    // count of zero means that no separator is needed yet.
    ++count;
}

void collection_end(assertion_result& ar, std::size_t count, bool size_differs, std::size_t lsize,
                    std::size_t rsize) {
    if (count > max_listed_mismatches)
        ar.message() << ". " << (count - max_listed_mismatches) << " more mismatching position"
                     << (count - max_listed_mismatches == 1 ? "" : "s");
    // A size difference fails the assertion even when every compared element matched; the message
    // then starts without the ". " separator.
    if (size_differs) {
        ar = false;
        ar.message() << (count == 0 ? "" : ". ") << "Collections size mismatch: " << lsize << " != " << rsize;
    }
}

// e must point to four texts. They travel as variadic arguments and read_operands takes back
// exactly four for ct_equal_coll, giving "{ e0, e1 } == { e2, e3 }".
bool report_collections(assertion_result const& ar, char const* const* e, const_string file, std::uint64_t line,
                        tool_level tl) {
    return report_assertion(ar, lazy_ostream::instance(), file, line, tl, ct_equal_coll, 4, e[0], e[1], e[2], e[3]);
}

// Starts as passed, so no mismatch and equal sizes report success. The object owns the result and
// casts the pointer back to assertion_result wherever it is used.
light_collection_check::light_collection_check() : m_result(new assertion_result(true)), m_count(0) {}

light_collection_check::~light_collection_check() { delete static_cast<assertion_result*>(m_result); }

void light_collection_check::mismatch(std::size_t pos, assertion_operand const& left,
                                      assertion_operand const& right) {
    collection_mismatch(*static_cast<assertion_result*>(m_result), m_count, pos, operand_lazy(left),
                        operand_lazy(right));
}

// Call it once, after the last mismatch: the closing text is appended to the stored result, so a
// second call could append it again.
bool light_collection_check::report(std::size_t lsize, std::size_t rsize, char const* const* exprs, char const* file,
                                    std::size_t file_length, std::uint64_t line, tool_level tl) {
    assertion_result& ar = *static_cast<assertion_result*>(m_result);
    collection_end(ar, m_count, lsize != rsize, lsize, rsize);
    return report_collections(ar, exprs, const_string(file, file_length), line, tl);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
