// Turns argument text into typed values (numbers, booleans, enumerations),
// refusing what stream extraction would accept silently.
#include <vexil/test/runtime/interpreter.hpp>

#include "runtime/text.hpp"

#include <cctype>
#include <limits>
#include <sstream>

namespace vexil {
namespace runtime {

namespace {

template <typename T>
T interpret_unsigned(const_string param_name, const_string text) {
    // Stream extraction of an unsigned type accepts a minus sign and wraps the
    // value around; a negative number is never a valid unsigned argument.
    const_string lead = text;
    while (!lead.is_empty() && std::isspace(static_cast<unsigned char>(lead.front()))) lead.trim_left(1);
    T value = 0;
    bool ok = lead.is_empty() || lead.front() != '-';
    if (ok) {
        std::istringstream is(text.str());
        is >> value;
        ok = !is.fail() && is.eof();
    }
    if (!ok)
        throw format_error(param_name) << text << " can't be interpreted as value of parameter " << param_name
                                       << ".";
    return value;
}

}  // namespace

const_string trim_blanks(const_string text) {
    while (!text.is_empty() && is_blank(text.front())) text.trim_left(1);
    while (!text.is_empty() && is_blank(text.back())) text.trim_right(1);
    return text;
}

bool interpret_bool(const_string param_name, const_string text) {
    const_string const trimmed = trim_blanks(text);
    if (trimmed.is_empty()) return true;

    std::string upper;
    upper.reserve(trimmed.size());
    for (char c : trimmed) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    if (upper == "YES" || upper == "Y" || upper == "1" || upper == "TRUE") return true;
    if (upper == "NO" || upper == "N" || upper == "0" || upper == "FALSE") return false;
    throw format_error(param_name) << trimmed << " can't be interpreted as bool value.";
}

std::uint32_t interpret_uint32(const_string param_name, const_string text) {
    return interpret_unsigned<std::uint32_t>(param_name, text);
}

std::uint64_t interpret_uint64(const_string param_name, const_string text) {
    return interpret_unsigned<std::uint64_t>(param_name, text);
}

}  // namespace runtime
}  // namespace vexil
