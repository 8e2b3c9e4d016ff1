// Predicates with arguments: the argument list as written, split for the log.
#include "test_tools/built_assertion.hpp"

#include <vexil/test/tools/backend.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Cuts the source text of a predicate's argument list into one string per argument, so that the
// log can pair each expression with its value. The split tracks bracket depth and open literals,
// and its result has n entries in every case, which lets both report functions index it without a
// check. They fill a fixed array with up to eight operands and pass the record to
// report_assertion; one takes lazy expressions as values, the other the printers of a light
// record.
std::vector<std::string> split_argument_list(const_string args_text, std::size_t n) {
    std::string text = args_text.str();
    // Drop the enclosing parentheses of "(a, b)".
    std::size_t const open = text.find('(');
    std::size_t const close = text.rfind(')');
    // Text without a proper pair of parentheses is split as it stands.
    if (open != std::string::npos && close != std::string::npos && open < close)
        text = text.substr(open + 1, close - open - 1);

    auto const trimmed = [](std::string s) {
        std::size_t const b = s.find_first_not_of(" \t\n");
        // Blank text has no first character to start from and becomes an empty string.
        if (b == std::string::npos) return std::string();
        std::size_t const e = s.find_last_not_of(" \t\n");
        return s.substr(b, e - b + 1);
    };

    // Split at the commas outside brackets and literals.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (quote) {
            current += c;
            // A backslash takes the next character along, so an escaped quote does not close the
            // literal.
            if (c == '\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // For "(f(1, 2), \"a,b\")" just the middle comma is at depth 0 and outside quotes,
            // which gives f(1, 2) and "a,b".
            parts.push_back(trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // After a comma the last part is kept even when blank; "()" on its own gives no parts.
    if (!parts.empty() || !trimmed(current).empty()) parts.push_back(trimmed(current));

    if (parts.size() != n) {
        // Commas the split cannot see (template arguments): keep the list whole.
        std::vector<std::string> whole(n);
        // For example, pair<int, int>() passed as one argument splits in two; it then goes whole
        // into the first entry, and any further entries stay empty.
        if (n > 0) whole[0] = trimmed(text);
        return whole;
    }
    return parts;
}

namespace {

// The log shows at most this many arguments of a predicate.
constexpr std::size_t max_shown_arguments = 8;

}  // namespace

bool report_pred_with_args(assertion_result const& ar, lazy_ostream const& descr, const_string file,
                           std::uint64_t line, tool_level tl, std::size_t n, char const* args_text,
                           lazy_ostream const* const* values) {
    // The operands point into these strings, so texts has to live until report_assertion returns.
    std::vector<std::string> const texts = split_argument_list(args_text, n);
    std::size_t const shown = n < max_shown_arguments ? n : max_shown_arguments;
    assertion_operand ops[max_shown_arguments] = {};
    for (std::size_t i = 0; i < shown; ++i)
        ops[i] = assertion_operand{texts[i].c_str(), values[i], &print_lazy};
    assertion_record const rec{tl, ct_pred_with_args, file, line, &descr, ops, shown};
    return report_assertion(ar, rec);
}

bool report_light_pred_with_args(bool ok, light_record const& r, char const* args_text) {
    std::vector<std::string> const texts = split_argument_list(args_text, r.operand_count);
    std::size_t const shown = r.operand_count < max_shown_arguments ? r.operand_count : max_shown_arguments;
    assertion_operand ops[max_shown_arguments] = {};
    // A light record brings a print function with each value, so print_lazy is not used here.
    for (std::size_t i = 0; i < shown; ++i)
        ops[i] = assertion_operand{texts[i].c_str(), r.operands[i].value, r.operands[i].print};
    const_string const text(r.text, r.text_length);
    lazy_ostream const& descr = lazy_ostream::instance() << text;
    assertion_record const rec{r.level, ct_pred_with_args, const_string(r.file, r.file_length), r.line, &descr, ops,
                               shown};
    return report_assertion(assertion_result(ok), rec);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
