// Assertion reporting: the one call every assertion ends in and its sentences.
#include "execution_monitor/exception_description.hpp"
#include "framework/tool_lock.hpp"
#include "test_tools/built_assertion.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace vexil {
namespace test_tools {

basic_wrap_stringstream::basic_wrap_stringstream() : m_stream(new std::ostringstream) {}
basic_wrap_stringstream::~basic_wrap_stringstream() { delete m_stream; }

std::string const& basic_wrap_stringstream::str() {
    m_cache = static_cast<std::ostringstream*>(m_stream)->str();
    return m_cache;
}

void assertion_result::create_message_stream() { message_stream = std::make_shared<wrap_stringstream>(); }

namespace tt_detail {

namespace {

unit_test::unit_test_log_t& unit_test_log = unit_test::unit_test_log_t::instance();

// Indexed by check_type - ct_equal: the operator as written, and the one that
// holds between the values when the check fails.
char const* const operator_text[] = {" == ", " != ", " < ", " <= ", " > ", " >= "};
char const* const negated_operator_text[] = {" != ", " == ", " >= ", " > ", " <= ", " < "};

template <typename OutStream>
void message_part(OutStream& os, assertion_result const& pr) {
    if (!pr.has_empty_message()) os << const_string(". ") << pr.message_text();
}

struct expr_value {
    char const* expr;
    lazy_ostream const* value;
};

// A value of the sentence, printed without leaving its stream flags behind:
// the char printers switch to hex, and the next value must not inherit it.
class flags_kept : public lazy_ostream {
public:
    explicit flags_kept(lazy_ostream const* value) noexcept : lazy_ostream(false), m_value(*value) {}
    std::ostream& operator()(std::ostream& os) const override {
        std::ios_base::fmtflags const flags = os.flags();
        m_value(os);
        os.flags(flags);
        return os;
    }

private:
    lazy_ostream const& m_value;
};

// What a caught exception was, in the execution monitor's words.
std::string describe_exception(std::exception_ptr const& ep) { return vexil::detail::describe_exception(ep).text; }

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
            os << const_string(prefix) << const_string(lexpr) << const_string(operator_text[ct - ct_equal])
               << const_string(rexpr) << const_string(suffix);
            if (!passed)
                os << const_string(" [") << flags_kept(lval) << const_string(negated_operator_text[ct - ct_equal])
                   << flags_kept(rval)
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
               << const_string(lexpr) << const_string("{") << flags_kept(lval) << const_string("} and ")
               << const_string(rexpr) << const_string("{") << flags_kept(rval)
               << const_string(passed ? "} doesn't exceed " : "} exceeds ") << flags_kept(tval);
            if (ct == ct_close) os << const_string("%");
            break;
        }
        case ct_small: {
            char const* const expr = va_arg(args, char const*);
            lazy_ostream const* const val = va_arg(args, lazy_ostream const*);
            (void)va_arg(args, char const*);
            lazy_ostream const* const tval = va_arg(args, lazy_ostream const*);
            os << const_string("absolute value of ") << const_string(expr) << const_string("{") << flags_kept(val)
               << const_string("}") << const_string(passed ? " doesn't exceed " : " exceeds ") << flags_kept(tval);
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
                    os << flags_kept(pairs[i].value);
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

bool report_throw(throw_check_kind kind, int outcome, std::exception_ptr const& other, char const* stmt,
                  char const* exception_type, char const* pred, const_string file, std::uint64_t line,
                  tool_level tl) {
    std::string descr;
    bool ok = false;
    if (kind == tck_no_throw) {
        ok = outcome != other_thrown;
        if (ok)
            descr = std::string("no exception is thrown by ") + stmt;
        else
            descr = std::string("no exception was expected from ") + stmt + ", but it threw " +
                    describe_exception(other);
    } else {
        std::string const expected = std::string("exception ") + exception_type;
        switch (static_cast<throw_outcome>(outcome)) {
            case expected_thrown:
                ok = true;
                descr = kind == tck_throw ? expected + " is thrown by " + stmt
                                          : expected + " thrown by " + stmt + " satisfies " + pred;
                break;
            case expected_rejected:
                descr = expected + " thrown by " + stmt + " does not satisfy " + pred;
                break;
            case other_thrown:
                descr = expected + " was expected from " + stmt + ", but it threw " + describe_exception(other);
                break;
            case nothing_thrown:
                descr = expected + " was expected from " + stmt + ", but nothing was thrown";
                break;
        }
    }
    const_string const text(descr);
    return report_assertion(assertion_result(ok), lazy_ostream::instance() << text, file, line, tl, ct_msg, 0);
}

std::string render(lazy_ostream const& value) {
    std::ostringstream rendered;
    value(rendered);
    return rendered.str();
}

bool report_built_outcome(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                          std::uint64_t line, tool_level tl) {
    const_string const expr(text, length);
    return report_assertion(ar, lazy_ostream::instance() << expr, file, line, tl, ct_built_assertion, 0);
}

bool report_built(bool ok, lazy_ostream const& value, char const* text, std::size_t length, const_string file,
                  std::uint64_t line, tool_level tl) {
    if (ok) return report_built_outcome(assertion_result(true), text, length, file, line, tl);
    std::string const v = render(value);
    return report_built_outcome(format_assertion_result(v, const_string()), text, length, file, line, tl);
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
