// Assertion reporting: the one call every assertion ends in, its sentences,
// and the value printers used inside them.
#include "execution_monitor/exception_description.hpp"
#include "framework/tool_lock.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cxxabi.h>
#include <cstdlib>
#include <ios>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {

unit_test::unit_test_log_t& unit_test_log = unit_test::unit_test_log_t::instance();

char const* const check_str[] = {" == ", " != ", " < ", " <= ", " > ", " >= "};
char const* const rever_str[] = {" != ", " == ", " >= ", " > ", " <= ", " < "};

template <typename OutStream>
void message_part(OutStream& os, assertion_result const& pr) {
    if (!pr.has_empty_message()) os << const_string(". ") << pr.message_text();
}

struct expr_value {
    char const* expr;
    lazy_ostream const* value;
};

// Keeps a float's full precision without leaving the change on the stream.
template <typename F>
void print_floating(std::ostream& os, F v) {
    std::streamsize const old = os.precision(std::numeric_limits<F>::max_digits10);
    os << v;
    os.precision(old);
}

void put_utf8(std::ostream& os, std::uint32_t cp) {
    if (cp < 0x80) {
        os << static_cast<char>(cp);
    } else if (cp < 0x800) {
        os << static_cast<char>(0xC0 | (cp >> 6)) << static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        os << static_cast<char>(0xE0 | (cp >> 12)) << static_cast<char>(0x80 | ((cp >> 6) & 0x3F))
           << static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        os << static_cast<char>(0xF0 | (cp >> 18)) << static_cast<char>(0x80 | ((cp >> 12) & 0x3F))
           << static_cast<char>(0x80 | ((cp >> 6) & 0x3F)) << static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// What a caught exception was, in the execution monitor's words.
std::string describe_exception(std::exception_ptr const& ep) { return vexil::detail::describe_exception(ep).text; }

void replace_all(std::string& s, std::string const& from, std::string const& to) {
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

}  // namespace

template <typename OutStream>
void format_report(OutStream& os, assertion_result const& pr, lazy_ostream const& assertion_descr, tool_level tl,
                   check_type ct, std::uint64_t num_args, std::va_list args, char const* prefix, char const* suffix) {
    bool const passed = tl == tl_passed;
    switch (ct) {
        case ct_pred:
            os << const_string(prefix) << assertion_descr << const_string(suffix);
            message_part(os, pr);
            break;
        case ct_msg:
            if (passed)
                os << const_string(prefix) << const_string("'") << assertion_descr << const_string("'")
                   << const_string(suffix);
            else
                os << assertion_descr;
            message_part(os, pr);
            break;
        case ct_equal:
        case ct_ne:
        case ct_lt:
        case ct_le:
        case ct_gt:
        case ct_ge: {
            char const* const lexpr = va_arg(args, char const*);
            lazy_ostream const* const lval = va_arg(args, lazy_ostream const*);
            char const* const rexpr = va_arg(args, char const*);
            lazy_ostream const* const rval = va_arg(args, lazy_ostream const*);
            os << const_string(prefix) << const_string(lexpr) << const_string(check_str[ct - ct_equal])
               << const_string(rexpr) << const_string(suffix);
            if (!passed)
                os << const_string(" [") << *lval << const_string(rever_str[ct - ct_equal]) << *rval
                   << const_string("]");
            message_part(os, pr);
            break;
        }
        case ct_close:
        case ct_close_fraction: {
            char const* const lexpr = va_arg(args, char const*);
            lazy_ostream const* const lval = va_arg(args, lazy_ostream const*);
            char const* const rexpr = va_arg(args, char const*);
            lazy_ostream const* const rval = va_arg(args, lazy_ostream const*);
            (void)va_arg(args, char const*);  // the tolerance's text is not printed
            lazy_ostream const* const tval = va_arg(args, lazy_ostream const*);
            os << const_string("difference{") << pr.message_text() << const_string("} between ")
               << const_string(lexpr) << const_string("{") << *lval << const_string("} and ") << const_string(rexpr)
               << const_string("{") << *rval << const_string(passed ? "} doesn't exceed " : "} exceeds ") << *tval;
            if (ct == ct_close) os << const_string("%");
            break;
        }
        case ct_small: {
            char const* const expr = va_arg(args, char const*);
            lazy_ostream const* const val = va_arg(args, lazy_ostream const*);
            (void)va_arg(args, char const*);
            lazy_ostream const* const tval = va_arg(args, lazy_ostream const*);
            os << const_string("absolute value of ") << const_string(expr) << const_string("{") << *val
               << const_string("}") << const_string(passed ? " doesn't exceed " : " exceeds ") << *tval;
            message_part(os, pr);
            break;
        }
        case ct_bitwise_equal: {
            char const* const lexpr = va_arg(args, char const*);
            char const* const rexpr = va_arg(args, char const*);
            os << const_string(prefix) << const_string(lexpr) << const_string(" =.= ") << const_string(rexpr)
               << const_string(suffix);
            message_part(os, pr);
            break;
        }
        case ct_pred_with_args: {
            std::vector<expr_value> pairs;
            pairs.reserve(static_cast<std::size_t>(num_args));
            for (std::uint64_t i = 0; i < num_args; ++i) {
                char const* const e = va_arg(args, char const*);
                lazy_ostream const* const v = va_arg(args, lazy_ostream const*);
                pairs.push_back(expr_value{e, v});
            }
            os << const_string(prefix) << assertion_descr << const_string("( ");
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                if (i != 0) os << const_string(", ");
                os << const_string(pairs[i].expr);
            }
            os << const_string(" )") << const_string(suffix);
            if (!passed) {
                os << const_string(" for ( ");
                for (std::size_t i = 0; i < pairs.size(); ++i) {
                    if (i != 0) os << const_string(", ");
                    os << *pairs[i].value;
                }
                os << const_string(" )");
            }
            message_part(os, pr);
            break;
        }
        case ct_equal_coll: {
            char const* const lb = va_arg(args, char const*);
            char const* const le = va_arg(args, char const*);
            char const* const rb = va_arg(args, char const*);
            char const* const re = va_arg(args, char const*);
            os << const_string(prefix) << const_string("{ ") << const_string(lb) << const_string(", ")
               << const_string(le) << const_string(" } == { ") << const_string(rb) << const_string(", ")
               << const_string(re) << const_string(" }") << const_string(suffix);
            message_part(os, pr);
            break;
        }
        case ct_built_assertion:
            os << const_string(prefix) << assertion_descr << const_string(suffix);
            if (!passed) os << pr.message_text();
            break;
    }
}

template void format_report<std::ostringstream>(std::ostringstream&, assertion_result const&, lazy_ostream const&,
                                                tool_level, check_type, std::uint64_t, std::va_list, char const*,
                                                char const*);
template void format_report<unit_test::unit_test_log_t>(unit_test::unit_test_log_t&, assertion_result const&,
                                                        lazy_ostream const&, tool_level, check_type, std::uint64_t,
                                                        std::va_list, char const*, char const*);

bool report_assertion(assertion_result const& ar, lazy_ostream const& assertion_descr, const_string file_name,
                      std::uint64_t line_num, tool_level tl, check_type ct, std::uint64_t num_args, ...) {
    using namespace unit_test;

    // Held until the observers have the outcome: the entry and its count are one step.
    framework::impl::tool_lock const lock;
    if (!framework::impl::on_run_thread()) {
        // A thread that outlived the run: nothing is left to charge it to.
        if (!framework::impl::foreign_tools_open()) return false;
    } else if (!framework::test_in_progress()) {
        framework::test_aborted();
        return false;
    }

    tool_level const ll = ar.predicate_value ? tl_passed : tl;
    if (ll > tl_passed) return true;

    log_level level = log_success;
    char const* prefix = "check ";
    char const* suffix = " has passed";
    switch (ll) {
        case tl_warn:
            level = log_warning;
            prefix = "condition ";
            suffix = " is not satisfied";
            break;
        case tl_check:
            level = log_error;
            suffix = " has failed";
            break;
        case tl_critical:
            level = log_fatal_error;
            prefix = "critical check ";
            suffix = " has failed";
            break;
        case tl_passed:
            break;
    }

    unit_test_log << log::begin(file_name, static_cast<std::size_t>(line_num)) << level;
    std::va_list args;
    va_start(args, num_args);
    format_report(unit_test_log, ar, assertion_descr, ll, ct, num_args, args, prefix, suffix);
    va_end(args);
    unit_test_log << log::end();

    switch (ll) {
        case tl_warn:
            framework::assertion_result(assertion_warned);
            return false;
        case tl_check:
            framework::assertion_result(assertion_failed);
            return false;
        case tl_critical:
            framework::assertion_result(assertion_failed);
            // Another thread may fail between two units: no unit to abort then.
            if (framework::impl::on_run_thread() || framework::current_test_case_id() != invalid_test_unit_id)
                framework::test_unit_aborted(framework::current_test_unit());
            throw execution_aborted();
        case tl_passed:
            break;
    }
    framework::assertion_result(assertion_passed);
    return true;
}

std::string prod_report_format(assertion_result const& ar, lazy_ostream const& assertion_descr, check_type ct,
                               std::uint64_t num_args, ...) {
    std::ostringstream msg;
    std::va_list args;
    va_start(args, num_args);
    format_report(msg, ar, assertion_descr, tl_check, ct, num_args, args, "assertion ", " failed");
    va_end(args);
    return msg.str();
}

assertion_result format_assertion_result(const_string expr_val, const_string details) {
    assertion_result res(false);
    bool const starts_new_line = !expr_val.empty() && expr_val[0] == '\n';

    if (!expr_val.empty() && !starts_new_line) res.message() << " [" << expr_val << "]";
    if (!details.empty()) {
        if (details[0] != '[')
            res.message() << ". ";
        else
            res.message() << " ";
        res.message() << details;
    }
    if (starts_new_line) res.message() << "." << expr_val;
    return res;
}

assertion_result equal_impl(char const* left, char const* right) {
    return (left && right) ? std::strcmp(left, right) == 0 : (!left && !right);
}

assertion_result equal_impl(wchar_t const* left, wchar_t const* right) {
    return (left && right) ? std::wcscmp(left, right) == 0 : (!left && !right);
}

bool is_defined_impl(const_string symbol_name, const_string symbol_value) {
    symbol_value.trim_left(2);
    return symbol_name != symbol_value;
}

std::string pretty_print_log(std::string str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

context_frame::context_frame(lazy_ostream const& context_descr)
    : frame_id(unit_test::framework::add_context(context_descr, true)) {}

context_frame::~context_frame() { unit_test::framework::clear_context(frame_id); }

// ---------------------------------------------------------------------------
// Printers

std::string readable_type_name(std::type_info const& ti) {
    int status = 0;
    char* const demangled = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : ti.name();
    std::free(demangled);
    replace_all(name, "std::__cxx11::", "std::");
    replace_all(name, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    replace_all(name, "std::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >",
                "std::wstring");
    replace_all(name, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
    return name;
}

void print_unprintable(std::ostream& os, std::type_info const& ti) {
    os << "<unprintable value of type " << readable_type_name(ti) << ">";
}

void print_log_value<bool>::operator()(std::ostream& os, bool const& t) const { os << std::boolalpha << t; }

void print_log_value<char>::operator()(std::ostream& os, char const& t) const {
    if (std::isprint(static_cast<unsigned char>(t)))
        os << '\'' << t << '\'';
    else
        os << "0x" << std::hex << static_cast<int>(t);
}

void print_log_value<signed char>::operator()(std::ostream& os, signed char const& t) const {
    print_log_value<char>()(os, static_cast<char>(t));
}

void print_log_value<unsigned char>::operator()(std::ostream& os, unsigned char const& t) const {
    os << "0x" << std::hex << static_cast<unsigned>(t);
}

void print_log_value<char const*>::operator()(std::ostream& os, char const* const& t) const {
    if (t)
        os << t;
    else
        os << "null string";
}

void print_log_value<char*>::operator()(std::ostream& os, char* const& t) const {
    print_log_value<char const*>()(os, t);
}

void print_log_value<wchar_t const*>::operator()(std::ostream& os, wchar_t const* const& t) const {
    if (!t) {
        os << "null string";
        return;
    }
    os << 'L';
    for (wchar_t const* p = t; *p; ++p) {
        auto const cp = static_cast<std::uint32_t>(*p);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            put_utf8(os, 0xFFFD);
        else
            put_utf8(os, cp);
    }
}

void print_log_value<wchar_t*>::operator()(std::ostream& os, wchar_t* const& t) const {
    print_log_value<wchar_t const*>()(os, t);
}

void print_log_value<std::nullptr_t>::operator()(std::ostream& os, std::nullptr_t const&) const { os << "nullptr"; }

void print_log_value<float>::operator()(std::ostream& os, float const& t) const { print_floating(os, t); }
void print_log_value<double>::operator()(std::ostream& os, double const& t) const { print_floating(os, t); }
void print_log_value<long double>::operator()(std::ostream& os, long double const& t) const {
    print_floating(os, t);
}

// ---------------------------------------------------------------------------
// Out-of-line halves of the assertion forwarders

assertion_result close_impl(long double l, long double r, long double tolerance, bool percent) {
    long double diff = 0;
    if (!(l == r)) {
        long double const delta = std::fabs(l - r);
        auto const rel = [delta](long double base) {
            base = std::fabs(base);
            if (base == 0) return delta == 0 ? 0.0L : std::numeric_limits<long double>::infinity();
            return delta / base;
        };
        long double const dl = rel(l), dr = rel(r);
        diff = (std::isnan(dl) || std::isnan(dr)) ? std::numeric_limits<long double>::quiet_NaN()
                                                  : (dl > dr ? dl : dr);
        if (percent) diff *= 100;
    }
    assertion_result ar(diff <= tolerance);
    ar.message() << diff;
    if (percent) ar.message() << "%";
    return ar;
}

assertion_result small_impl(long double v, long double tolerance) { return std::fabs(v) <= tolerance; }

bool report_bitwise(unsigned long long l, std::size_t lbits, unsigned long long r, std::size_t rbits,
                    char const* lexpr, char const* rexpr, const_string file, std::uint64_t line, tool_level tl) {
    assertion_result ar(true);
    std::size_t const bits = lbits < rbits ? lbits : rbits;
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < bits; ++i) {
        if (((l >> i) & 1u) != ((r >> i) & 1u)) {
            ar = false;
            ar.message() << (mismatches++ == 0 ? "Mismatching bit positions: " : ", ") << i;
        }
    }
    if (lbits != rbits) {
        ar = false;
        ar.message() << (mismatches == 0 ? "" : ". ") << "Operand bit sizes mismatch: " << lbits << " != " << rbits;
    }
    return report_assertion(ar, lazy_ostream::instance(), file, line, tl, ct_bitwise_equal, 2, lexpr, rexpr);
}

std::vector<std::string> split_argument_list(const_string args_text, std::size_t n) {
    std::string text = args_text.str();
    // Drop the enclosing parentheses of "(a, b)".
    std::size_t const open = text.find('(');
    std::size_t const close = text.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
        text = text.substr(open + 1, close - open - 1);

    auto const trimmed = [](std::string s) {
        std::size_t const b = s.find_first_not_of(" \t\n");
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
            parts.push_back(trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (!parts.empty() || !trimmed(current).empty()) parts.push_back(trimmed(current));

    if (parts.size() != n) {
        // Commas the split cannot see (template arguments): keep the list whole.
        std::vector<std::string> whole(n);
        if (n > 0) whole[0] = trimmed(text);
        return whole;
    }
    return parts;
}

bool report_pred_with_args(assertion_result const& ar, lazy_ostream const& descr, const_string file,
                           std::uint64_t line, tool_level tl, std::size_t n, char const* args_text,
                           lazy_ostream const* const* v) {
    std::vector<std::string> const texts = split_argument_list(args_text, n);
    char const* e[8] = {};
    for (std::size_t i = 0; i < n && i < 8; ++i) e[i] = texts[i].c_str();
    switch (n) {
        case 0:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 0);
        case 1:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 1, e[0], v[0]);
        case 2:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 2, e[0], v[0], e[1], v[1]);
        case 3:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 3, e[0], v[0], e[1], v[1], e[2],
                                    v[2]);
        case 4:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 4, e[0], v[0], e[1], v[1], e[2],
                                    v[2], e[3], v[3]);
        case 5:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 5, e[0], v[0], e[1], v[1], e[2],
                                    v[2], e[3], v[3], e[4], v[4]);
        case 6:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 6, e[0], v[0], e[1], v[1], e[2],
                                    v[2], e[3], v[3], e[4], v[4], e[5], v[5]);
        case 7:
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 7, e[0], v[0], e[1], v[1], e[2],
                                    v[2], e[3], v[3], e[4], v[4], e[5], v[5], e[6], v[6]);
        default:
            // More than eight arguments: the first eight are shown.
            return report_assertion(ar, descr, file, line, tl, ct_pred_with_args, 8, e[0], v[0], e[1], v[1], e[2],
                                    v[2], e[3], v[3], e[4], v[4], e[5], v[5], e[6], v[6], e[7], v[7]);
    }
}

namespace {
constexpr std::size_t max_listed_mismatches = 8;
}

void collection_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos, lazy_ostream const& left,
                         lazy_ostream const& right) {
    ar = false;
    if (count < max_listed_mismatches) {
        // The char printers leave hex on the stream: the rest of the text must not inherit it.
        std::ostream& os = ar.message().stream();
        std::ios_base::fmtflags const flags = os.flags();
        os << (count == 0 ? "" : ". ") << "Mismatch at position " << pos << ": " << left;
        os.flags(flags);
        os << " != " << right;
        os.flags(flags);
    }
    ++count;
}

void collection_end(assertion_result& ar, std::size_t count, bool size_differs, std::size_t lsize,
                    std::size_t rsize) {
    if (count > max_listed_mismatches)
        ar.message() << ". " << (count - max_listed_mismatches) << " more mismatching position"
                     << (count - max_listed_mismatches == 1 ? "" : "s");
    if (size_differs) {
        ar = false;
        ar.message() << (count == 0 ? "" : ". ") << "Collections size mismatch: " << lsize << " != " << rsize;
    }
}

bool report_collections(assertion_result const& ar, char const* const* e, const_string file, std::uint64_t line,
                        tool_level tl) {
    return report_assertion(ar, lazy_ostream::instance(), file, line, tl, ct_equal_coll, 4, e[0], e[1], e[2], e[3]);
}

bool report_throw(throw_check_kind kind, int outcome, std::exception_ptr const& other, char const* stmt,
                  char const* exception_type, char const* pred, const_string file, std::uint64_t line,
                  tool_level tl) {
    std::string descr;
    bool ok = false;
    if (kind == tck_no_throw) {
        ok = outcome != 2;
        if (ok)
            descr = std::string("no exception is thrown by ") + stmt;
        else
            descr = std::string("no exception was expected from ") + stmt + ", but it threw " +
                    describe_exception(other);
    } else {
        std::string const expected = std::string("exception ") + exception_type;
        switch (outcome) {
            case 1:
                ok = true;
                descr = kind == tck_throw ? expected + " is thrown by " + stmt
                                          : expected + " thrown by " + stmt + " satisfies " + pred;
                break;
            case 3:
                descr = expected + " thrown by " + stmt + " does not satisfy " + pred;
                break;
            case 2:
                descr = expected + " was expected from " + stmt + ", but it threw " + describe_exception(other);
                break;
            default:
                descr = expected + " was expected from " + stmt + ", but nothing was thrown";
                break;
        }
    }
    const_string const text(descr);
    return report_assertion(assertion_result(ok), lazy_ostream::instance() << text, file, line, tl, ct_msg, 0);
}

bool report_built(bool ok, lazy_ostream const& value, char const* text, std::size_t length, const_string file,
                  std::uint64_t line, tool_level tl) {
    const_string const expr(text, length);
    if (ok)
        return report_assertion(assertion_result(true), lazy_ostream::instance() << expr, file, line, tl,
                                ct_built_assertion, 0);
    std::ostringstream rendered;
    value(rendered);
    std::string const v = rendered.str();
    return report_assertion(format_assertion_result(v, const_string()), lazy_ostream::instance() << expr, file, line,
                            tl, ct_built_assertion, 0);
}

bool report_pred(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                 std::uint64_t line, tool_level tl) {
    const_string const expr(text, length);
    return report_assertion(ar, lazy_ostream::instance() << expr, file, line, tl, ct_pred, 0);
}

bool report_pred(bool value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                 tool_level tl) {
    return report_pred(assertion_result(value), text, length, file, line, tl);
}

bool report_msg(assertion_result const& ar, lazy_ostream const& msg, const_string file, std::uint64_t line,
                tool_level tl) {
    return report_assertion(ar, msg, file, line, tl, ct_msg, 0);
}

bool report_msg(bool value, lazy_ostream const& msg, const_string file, std::uint64_t line, tool_level tl) {
    return report_assertion(assertion_result(value), msg, file, line, tl, ct_msg, 0);
}

void log_message(const_string file, std::uint64_t line, lazy_ostream const& msg) {
    unit_test::framework::impl::tool_lock const lock;
    if (!unit_test::framework::impl::tools_taken_here()) return;
    unit_test_log << unit_test::log::begin(file, static_cast<std::size_t>(line)) << unit_test::log_message << msg
                  << unit_test::log::end();
}

void set_checkpoint(const_string file, std::uint64_t line, lazy_ostream const& msg) {
    unit_test::framework::impl::tool_lock const lock;
    if (!unit_test::framework::impl::tools_taken_here()) return;
    std::ostringstream text;
    msg(text);
    std::string const m = text.str();
    unit_test_log.set_checkpoint(file, static_cast<std::size_t>(line), m);
}

void add_info(lazy_ostream const& msg) { unit_test::framework::add_context(msg, false); }

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
