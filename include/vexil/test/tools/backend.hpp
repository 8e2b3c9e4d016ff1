#ifndef VEXIL_TEST_TOOLS_BACKEND_HPP
#define VEXIL_TEST_TOOLS_BACKEND_HPP

// The assertion back-end: the calls the inline forwarders end in. Formatting,
// logging and the observer notification happen behind them, in the library.

#include <vexil/test/assertion_result.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/tools/core.hpp>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>
#include <vector>

namespace vexil {
namespace unit_test {
class unit_test_log_t;
}  // namespace unit_test
}  // namespace vexil

namespace vexil {
namespace test_tools {
namespace tt_detail {

// ---------------------------------------------------------------------------
// The calling contract: one call per assertion, with one record.

// One assertion as the macros hand it to the library. Which operands a check
// kind carries, in order:
//   ct_equal ... ct_ge        left, right (values shown)
//   ct_close, ct_close_fraction, ct_small
//                             the compared operand(s), then the tolerance
//                             (its text is not printed)
//   ct_bitwise_equal          left, right (texts only)
//   ct_pred_with_args         one per predicate argument
//   ct_equal_coll             left begin, left end, right begin, right end (texts only)
//   ct_pred, ct_msg, ct_built_assertion
//                             none: the description is the sentence's text
struct assertion_record {
    tool_level level;
    check_type kind;
    const_string file;
    std::uint64_t line;
    lazy_ostream const* description;  // null: empty
    assertion_operand const* operands;
    std::size_t operand_count;
};

// The record of a check without description.
inline assertion_record plain_record(tool_level tl, check_type ct, const_string file, std::uint64_t line,
                                     assertion_operand const* operands, std::size_t count) noexcept {
    return assertion_record{tl, ct, file, line, nullptr, operands, count};
}

VEXIL_TEST_API bool report_assertion(assertion_result const& ar, assertion_record const& record);

// The same with the check kind's arguments as variadic values (expression
// texts as char const*, values as lazy_ostream const*): builds the record.
VEXIL_TEST_API bool report_assertion(assertion_result const& ar, lazy_ostream const& assertion_descr,
                                     const_string file_name, std::uint64_t line_num, tool_level tl, check_type ct,
                                     std::uint64_t num_args, ...);

// Writes the sentence of one assertion. Instantiated for the log dispatcher and
// for std::ostringstream.
template <typename OutStream>
void format_report(OutStream& os, assertion_result const& pr, lazy_ostream const& assertion_descr, tool_level tl,
                   check_type ct, std::uint64_t num_args, std::va_list args, char const* prefix, char const* suffix);

extern template void format_report<std::ostringstream>(std::ostringstream&, assertion_result const&,
                                                       lazy_ostream const&, tool_level, check_type, std::uint64_t,
                                                       std::va_list, char const*, char const*);
extern template void format_report<unit_test::unit_test_log_t>(unit_test::unit_test_log_t&, assertion_result const&,
                                                               lazy_ostream const&, tool_level, check_type,
                                                               std::uint64_t, std::va_list, char const*,
                                                               char const*);

// The text a failed check would log, for places without a log.
VEXIL_TEST_API std::string prod_report_format(assertion_result const& ar, assertion_record const& record);
VEXIL_TEST_API std::string prod_report_format(assertion_result const& ar, lazy_ostream const& assertion_descr,
                                              check_type ct, std::uint64_t num_args, ...);

VEXIL_TEST_API assertion_result format_assertion_result(const_string expr_val, const_string details);

VEXIL_TEST_API assertion_result equal_impl(char const* left, char const* right);
VEXIL_TEST_API assertion_result equal_impl(wchar_t const* left, wchar_t const* right);

VEXIL_TEST_API bool is_defined_impl(const_string symbol_name, const_string symbol_value);

VEXIL_TEST_API std::string pretty_print_log(std::string str);

// Attaches a sticky context frame to every assertion made while it lives.
class VEXIL_TEST_API context_frame {
public:
    explicit context_frame(lazy_ostream const& context_descr);
    ~context_frame();
    context_frame(context_frame const&) = delete;
    context_frame& operator=(context_frame const&) = delete;
    explicit operator bool() const { return true; }

    int frame_id;
};

// ---------------------------------------------------------------------------
// The out-of-line halves of the forwarders

// Predicates and message checks. The descriptions are built in the library so
// that an assertion expands to one plain call, without temporaries to destroy.
VEXIL_TEST_API bool report_pred(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                                std::uint64_t line, tool_level tl);
VEXIL_TEST_API bool report_pred(bool value, char const* text, std::size_t length, const_string file,
                                std::uint64_t line, tool_level tl);
VEXIL_TEST_API bool report_msg(assertion_result const& ar, lazy_ostream const& msg, const_string file,
                               std::uint64_t line, tool_level tl);
VEXIL_TEST_API bool report_msg(bool value, lazy_ostream const& msg, const_string file, std::uint64_t line,
                               tool_level tl);

// Floating-point closeness (strong check: relative to both operands).
VEXIL_TEST_API assertion_result close_impl(long double l, long double r, long double tolerance, bool percent);
VEXIL_TEST_API assertion_result small_impl(long double v, long double tolerance);

// Bitwise equality of integral operands.
VEXIL_TEST_API bool report_bitwise(unsigned long long l, std::size_t lbits, unsigned long long r, std::size_t rbits,
                                   char const* lexpr, char const* rexpr, const_string file, std::uint64_t line,
                                   tool_level tl);

// Predicates with arguments; args_text is the argument list as written, "(a, b)".
VEXIL_TEST_API bool report_pred_with_args(assertion_result const& ar, lazy_ostream const& descr, const_string file,
                                          std::uint64_t line, tool_level tl, std::size_t n, char const* args_text,
                                          lazy_ostream const* const* values);
VEXIL_TEST_API std::vector<std::string> split_argument_list(const_string args_text, std::size_t n);

// Collections compared element by element.
VEXIL_TEST_API bool report_collections(assertion_result const& ar, char const* const* exprs, const_string file,
                                       std::uint64_t line, tool_level tl);
VEXIL_TEST_API void collection_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos,
                                        lazy_ostream const& left, lazy_ostream const& right);
VEXIL_TEST_API void collection_end(assertion_result& ar, std::size_t count, bool size_differs, std::size_t lsize,
                                   std::size_t rsize);


// The outcome travels as an int: the exported symbol stays that of earlier releases.
VEXIL_TEST_API bool report_throw(throw_check_kind kind, int outcome, std::exception_ptr const& other,
                                 char const* stmt, char const* exception_type, char const* pred,
                                 const_string file, std::uint64_t line, tool_level tl);


// Expression decomposition for VEXIL_TEST.
VEXIL_TEST_API bool report_built(bool ok, lazy_ostream const& value, char const* text, std::size_t length,
                                 const_string file, std::uint64_t line, tool_level tl);


// Messages, checkpoints and context.
VEXIL_TEST_API void log_message(const_string file, std::uint64_t line, lazy_ostream const& msg);
VEXIL_TEST_API void set_checkpoint(const_string file, std::uint64_t line, lazy_ostream const& msg);
VEXIL_TEST_API void add_info(lazy_ostream const& msg);

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
