// Assertion reporting: the one call every assertion ends in and its sentences.
#include "execution_monitor/exception_description.hpp"
#include "execution_monitor/tool_lock.hpp"
#include "test_tools/built_assertion.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// The headers name the entry points' integers as the compiler does, and
// declare std::byte themselves: the same types as the standard headers'.
static_assert(std::is_same<vexil::detail::uint64, std::uint64_t>::value &&
                  std::is_same<vexil::detail::int64, std::int64_t>::value &&
                  std::is_same<vexil::detail::uint32, std::uint32_t>::value &&
                  std::is_same<vexil::detail::intmax, std::intmax_t>::value,
              "the fixed-width integers of the headers are the standard ones");
static_assert(std::is_same<std::underlying_type<std::byte>::type, unsigned char>::value,
              "std::byte as the headers declare it");

namespace vexil {
namespace test_tools {

// The constructor must create an ostringstream, because str() casts the stream back to that type.
basic_wrap_stringstream::basic_wrap_stringstream() : m_stream(new std::ostringstream) {}
basic_wrap_stringstream::~basic_wrap_stringstream() { delete m_stream; }

// The returned reference is to the cache, which each call overwrites. Text streamed after a call
// shows up only after the next call, and a reference kept from an earlier call then sees the new
// text.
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
// Both tables need the six comparison kinds to be consecutive and in this order. For ct_lt the
// index is 2, so a failed a < b with values 5 and 3 reads "a < b" and then "[5 >= 3]".
char const* const negated_operator_text[] = {" != ", " == ", " >= ", " > ", " <= ", " < "};

// Adds the separator only together with a message, so a sentence without one does not end in a
// stray ". ".
template <typename OutStream>
void message_part(OutStream& os, assertion_result const& pr) {
    if (!pr.has_empty_message()) os << const_string(". ") << pr.message_text();
}

// An operand's value in the sentence, printed without leaving its stream
// flags behind: the char printers switch to hex, and the next value must not
// inherit it.
class operand_value : public lazy_ostream {
public:
    explicit operand_value(assertion_operand const& op) noexcept : lazy_ostream(false), m_op(op) {}
    std::ostream& operator()(std::ostream& os) const override {
        if (!m_op.print) return os;
        std::ios_base::fmtflags const flags = os.flags();
        m_op.print(os, m_op.value);
        os.flags(flags);
        return os;
    }

private:
    // A reference, unlike the copy in operand_lazy: the operand array has to outlive this object.
    // The temporaries from operand_list::value() are used up within one streaming statement, while
    // the record is still alive.
    assertion_operand const& m_op;
};

// The operands of a record, as the sentence reads them: one the record lacks
// reads as empty text without a value, so a short record cannot crash.
class operand_list {
public:
    // A null operand pointer forces the count to zero whatever operand_count says, so the index
    // test in operator[] also keeps a null array from being read.
    explicit operand_list(assertion_record const& r) noexcept : m_ops(r.operands), m_count(r.operands ? r.operand_count : 0) {}
    std::size_t size() const noexcept { return m_count; }
    assertion_operand const& operator[](std::size_t i) const noexcept { return i < m_count ? m_ops[i] : s_missing; }
    const_string expr(std::size_t i) const noexcept {
        // Both a missing operand and a present one without text come out as an empty string; no
        // string is built from a null pointer.
        char const* const e = (*this)[i].expr;
        return e ? const_string(e) : const_string();
    }
    operand_value value(std::size_t i) const noexcept { return operand_value((*this)[i]); }

private:
    // Static because operator[] returns a reference to it, which must stay valid after the
    // operand_list is gone.
    static assertion_operand const s_missing;
    assertion_operand const* m_ops;
    std::size_t m_count;
};
assertion_operand const operand_list::s_missing = {nullptr, nullptr, nullptr};

// The operands a check kind passes in the variadic form, read in its order.
void read_operands(check_type ct, std::uint64_t num_args, std::va_list args, std::vector<assertion_operand>& out) {
    // The lambdas capture args by reference, so each call continues where the previous one
    // stopped. va_arg cannot check types: the number, order and types read here must match what
    // the caller passed for this kind. This one reads an expression text without a value.
    auto text = [&] { out.push_back(assertion_operand{va_arg(args, char const*), nullptr, nullptr}); };
    auto shown = [&] {
        // A shown operand takes two arguments, the expression text and then a pointer to its lazy
        // value; reading them in the other order would mix up the pointers.
        char const* const e = va_arg(args, char const*);
        lazy_ostream const* const v = va_arg(args, lazy_ostream const*);
        // A null value gets no printer, so print_lazy is not called with a null pointer from here.
        out.push_back(assertion_operand{e, v, v ? &print_lazy : nullptr});
    };
    // The six comparisons are laid out alike, so they are all mapped to ct_equal and share its
    // case; ct_ge, for example, also reads two shown operands.
    bool const comparison = ct >= ct_equal && ct <= ct_ge;
    switch (comparison ? ct_equal : ct) {
        case ct_equal:
        case ct_small:
            shown();
            shown();
            break;
        case ct_close:
        case ct_close_fraction:
            shown();
            shown();
            shown();
            break;
        case ct_bitwise_equal:
            text();
            text();
            break;
        // The only kind that uses num_args, and it counts operands, not arguments: 3 means three
        // text and value pairs, six variadic arguments. The other kinds read a fixed number
        // whatever num_args says.
        case ct_pred_with_args:
            for (std::uint64_t i = 0; i < num_args; ++i) shown();
            break;
        case ct_equal_coll:
            text();
            text();
            text();
            text();
            break;
        // The remaining kinds build their sentence from the description and the message, so no
        // variadic argument is read.
        default:
            break;
    }
}

// The record of a variadic call.
struct variadic_record {
    // Not copyable because record.operands points into this object's own vector; a copied record
    // would still point into the original's storage.
    variadic_record(variadic_record const&) = delete;
    variadic_record& operator=(variadic_record const&) = delete;

    std::vector<assertion_operand> operands;
    assertion_record record;

    // Only the address of descr is stored, as with the operands' lazy values, so all of them must
    // live until the record has been formatted.
    variadic_record(lazy_ostream const& descr, const_string file, std::uint64_t line, tool_level tl, check_type ct,
                    std::uint64_t num_args, std::va_list args)
        : record{tl, ct, file, line, &descr, nullptr, 0} {
        read_operands(ct, num_args, args, operands);
        // Taken only after all operands are read: push_back may move the vector's storage, and an
        // earlier pointer would dangle.
        record.operands = operands.data();
        record.operand_count = operands.size();
    }
};

// What a caught exception was, in the execution monitor's words.
std::string describe_exception(std::exception_ptr const& ep) { return vexil::detail::describe_exception(ep).text; }

}  // namespace

// value must have been converted to void from a lazy_ostream pointer, as read_operands does. A
// pointer to a derived class has to become a lazy_ostream pointer first, or this cast may give a
// wrong address.
void print_lazy(std::ostream& os, void const* value) { (*static_cast<lazy_ostream const*>(value))(os); }

// An assertion whose sentence is its description: no operands, no modifiers.
bool report_described(assertion_result const& ar, lazy_ostream const& descr, const_string file, std::uint64_t line,
                      tool_level tl, check_type ct) {
    assertion_record const rec{tl, ct, file, line, &descr, nullptr, 0};
    return report_assertion(ar, rec);
}

// The sentence of one assertion, from its record; tl is the level reached
// (tl_passed when the predicate held).
template <typename OutStream>
void format_record(OutStream& os, assertion_result const& pr, assertion_record const& rec, tool_level tl,
                   char const* prefix, char const* suffix) {
    bool const passed = tl == tl_passed;
    // Later code can stream descr without a null test, since a record without a description uses
    // the shared lazy_ostream instance.
    lazy_ostream const& descr = rec.description ? *rec.description : lazy_ostream::instance();
    operand_list const ops(rec);
    check_type const ct = rec.kind;
    switch (ct) {
        case ct_pred:
            os << const_string(prefix) << descr << const_string(suffix);
            message_part(os, pr);
            break;
        // A pass reads "check 'text' has passed", while a failure prints the bare text without
        // prefix or suffix, so the text itself must say what went wrong. report_throw words its
        // descriptions for this.
        case ct_msg:
            if (passed)
                os << const_string(prefix) << const_string("'") << descr << const_string("'") << const_string(suffix);
            else
                os << descr;
            message_part(os, pr);
            break;
        case ct_equal:
        case ct_ne:
        case ct_lt:
        case ct_le:
        case ct_gt:
        case ct_ge:
            // With values 1 and 2 a failed check reads "check a == b has failed [1 != 2]". The
            // values appear only on failure, so a passing comparison does not call the operand
            // printers here.
            os << const_string(prefix) << ops.expr(0) << const_string(operator_text[ct - ct_equal]) << ops.expr(1)
               << const_string(suffix);
            if (!passed)
                os << const_string(" [") << ops.value(0) << const_string(negated_operator_text[ct - ct_equal])
                   << ops.value(1) << const_string("]");
            message_part(os, pr);
            break;
        case ct_close:
        case ct_close_fraction:
            // The tolerance's text (operand 2) is not printed.
            os << const_string("difference{") << pr.message_text() << const_string("} between ") << ops.expr(0)
               << const_string("{") << ops.value(0) << const_string("} and ") << ops.expr(1) << const_string("{")
               << ops.value(1) << const_string(passed ? "} doesn't exceed " : "} exceeds ") << ops.value(2);
            if (ct == ct_close) os << const_string("%");
            break;
        // Operand 1 is the tolerance and only its value is printed: "absolute value of x{0.5}
        // exceeds 0.1". Prefix and suffix are not used, so the wording does not show the level.
        case ct_small:
            os << const_string("absolute value of ") << ops.expr(0) << const_string("{") << ops.value(0)
               << const_string("}") << const_string(passed ? " doesn't exceed " : " exceeds ") << ops.value(1);
            message_part(os, pr);
            break;
        case ct_bitwise_equal:
            os << const_string(prefix) << ops.expr(0) << const_string(" =.= ") << ops.expr(1) << const_string(suffix);
            message_part(os, pr);
            break;
        // A failed two-argument predicate reads "check pred( a, b ) has failed for ( 1, 2 )"; the
        // second list has the values in the order of the expressions.
        case ct_pred_with_args:
            os << const_string(prefix) << descr << const_string("( ");
            for (std::size_t i = 0; i < ops.size(); ++i) {
                if (i != 0) os << const_string(", ");
                os << ops.expr(i);
            }
            os << const_string(" )") << const_string(suffix);
            if (!passed) {
                os << const_string(" for ( ");
                for (std::size_t i = 0; i < ops.size(); ++i) {
                    if (i != 0) os << const_string(", ");
                    os << ops.value(i);
                }
                os << const_string(" )");
            }
            message_part(os, pr);
            break;
        case ct_equal_coll:
            os << const_string(prefix) << const_string("{ ") << ops.expr(0) << const_string(", ") << ops.expr(1)
               << const_string(" } == { ") << ops.expr(2) << const_string(", ") << ops.expr(3) << const_string(" }")
               << const_string(suffix);
            message_part(os, pr);
            break;
        // The message follows without a separator, because format_assertion_result already begins
        // it with " [", a space, or a full stop. Adding message_part's ". " would double the
        // punctuation.
        case ct_built_assertion:
            os << const_string(prefix) << descr << const_string(suffix);
            if (!passed) os << pr.message_text();
            break;
    }
}

template <typename OutStream>
void format_report(OutStream& os, assertion_result const& pr, lazy_ostream const& assertion_descr, tool_level tl,
                   check_type ct, std::uint64_t num_args, std::va_list args, char const* prefix, char const* suffix) {
    // File and line stay empty because format_record does not read them; they matter only to the
    // log entry that report_assertion opens.
    variadic_record const v(assertion_descr, const_string(), 0, tl, ct, num_args, args);
    format_record(os, pr, v.record, tl, prefix, suffix);
}

// The template is defined in this source file, so code elsewhere can link only to the stream types
// instantiated here; another stream type needs its own line.
template void format_report<std::ostringstream>(std::ostringstream&, assertion_result const&, lazy_ostream const&,
                                                tool_level, check_type, std::uint64_t, std::va_list, char const*,
                                                char const*);
template void format_report<unit_test::unit_test_log_t>(unit_test::unit_test_log_t&, assertion_result const&,
                                                        lazy_ostream const&, tool_level, check_type, std::uint64_t,
                                                        std::va_list, char const*, char const*);

// Returns true for a pass and false for a failed warning or check; a failed critical assertion
// does not return but throws execution_aborted. The level decides both the wording and what the
// framework counts.
bool report_assertion(assertion_result const& ar, assertion_record const& rec) {
    using namespace unit_test;

    // Held until the observers have the outcome: the entry and its count are one step.
    framework::impl::tool_lock const lock;
    if (!framework::impl::on_run_thread()) {
        // A thread that outlived the run: nothing is left to charge it to.
        if (!framework::impl::foreign_tools_open()) return false;
    } else if (!framework::test_in_progress()) {
        // On the run's own thread an assertion needs a test in progress. Without one the framework
        // is told and nothing is logged or counted.
        framework::test_aborted();
        return false;
    }

    // A predicate that held is reported as tl_passed whatever level was asked for; only a failed
    // one keeps the record's level.
    tool_level const ll = ar.predicate_value ? tl_passed : rec.level;
    if (ll > tl_passed) return true;

    log_level level = log_success;
    // These defaults are the wording of a pass. The tl_check case keeps this prefix and changes
    // only the suffix.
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

    // The log entry is complete before the outcome is counted and before a critical failure
    // throws, so the message is already written when the stack unwinds.
    unit_test_log << log::begin(rec.file, static_cast<std::size_t>(rec.line)) << level;
    format_record(unit_test_log, ar, rec, ll, prefix, suffix);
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
            // Thrown last, after the failure is counted and the unit marked as aborted. Unwinding
            // destroys the lock, so the tools are not left locked.
            throw execution_aborted();
        case tl_passed:
            break;
    }
    framework::assertion_result(assertion_passed);
    return true;
}

bool report_assertion(assertion_result const& ar, lazy_ostream const& assertion_descr, const_string file_name,
                      std::uint64_t line_num, tool_level tl, check_type ct, std::uint64_t num_args, ...) {
    std::va_list args;
    va_start(args, num_args);
    // The variadic arguments are copied into v first, so va_end can run before reporting; a
    // critical failure throws out of report_assertion and would otherwise skip it.
    variadic_record const v(assertion_descr, file_name, line_num, tl, ct, num_args, args);
    va_end(args);
    return report_assertion(ar, v.record);
}

std::string prod_report_format(assertion_result const& ar, assertion_record const& record) {
    std::ostringstream msg;
    // The level is fixed to tl_check, so the failure wording is used even if the predicate held:
    // "assertion a == b failed [1 != 2]". Nothing is logged or counted.
    format_record(msg, ar, record, tl_check, "assertion ", " failed");
    return msg.str();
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

// Builds the tail of a failure sentence. "1 != 2" with details "too big" gives " [1 != 2]. too
// big"; with both empty the message stays empty.
assertion_result format_assertion_result(const_string expr_val, const_string details) {
    assertion_result res(false);
    // A value that begins with a newline is a block of its own: it gets no brackets and goes after
    // the details, so that they stay on the sentence's line.
    bool const starts_new_line = !expr_val.empty() && expr_val[0] == '\n';

    if (!expr_val.empty() && !starts_new_line) res.message() << " [" << expr_val << "]";
    if (!details.empty()) {
        // Details that open with a bracket follow after a single space, so they read like the
        // bracketed value; other details start a new sentence.
        if (details[0] != '[')
            res.message() << ". ";
        else
            res.message() << " ";
        res.message() << details;
    }
    if (starts_new_line) res.message() << "." << expr_val;
    return res;
}

// Two null pointers are equal and a null differs from any string, even an empty one. strcmp must
// not be given null, so it runs only when both are set.
assertion_result equal_impl(char const* left, char const* right) {
    return (left && right) ? std::strcmp(left, right) == 0 : (!left && !right);
}

assertion_result equal_impl(wchar_t const* left, wchar_t const* right) {
    return (left && right) ? std::wcscmp(left, right) == 0 : (!left && !right);
}

// A macro that is not defined stringizes to its own name. Once the two leading characters are
// dropped from the value, equality with the name therefore means undefined: for FOO, "=1" leaves
// "1" and counts as defined, "=FOO" does not.
bool is_defined_impl(const_string symbol_name, const_string symbol_value) {
    symbol_value.trim_left(2);
    return symbol_name != symbol_value;
}

// Keeps the text on one line by writing each carriage return or newline as two visible characters,
// so the four characters a, CR, LF, b become six. The reserved size is thus only a lower bound.
// Backslashes already in the text are not escaped.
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

// The id is kept so that the destructor removes this very context when the scope ends, also when
// an exception leaves it.
context_frame::context_frame(lazy_ostream const& context_descr)
    : frame_id(unit_test::framework::add_context(context_descr, true)) {}

context_frame::~context_frame() { unit_test::framework::clear_context(frame_id); }

// ---------------------------------------------------------------------------
// Printers

bool report_throw(throw_check_kind kind, int outcome, std::exception_ptr const& other, char const* stmt,
                  char const* exception_type, char const* pred, const_string file, std::uint64_t line,
                  tool_level tl) {
    // other is read only when the outcome is other_thrown, so it may be null otherwise. pred is
    // read only for a rejected exception or when a kind other than tck_throw succeeds.
    std::string descr;
    bool ok = false;
    if (kind == tck_no_throw) {
        // For this kind only other_thrown is a failure, and exception_type is not read.
        ok = outcome != other_thrown;
        if (ok)
            descr = std::string("no exception is thrown by ") + stmt;
        else
            descr = std::string("no exception was expected from ") + stmt + ", but it threw " +
                    describe_exception(other);
    } else {
        std::string const expected = std::string("exception ") + exception_type;
        // ok starts as false and only expected_thrown sets it, so the other outcomes need to
        // supply just their text.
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
    // The lazy description refers to text that lives in descr, so both are named locals that last
    // until report_described has formatted them.
    const_string const text(descr);
    return report_described(assertion_result(ok), lazy_ostream::instance() << text, file, line, tl, ct_msg);
}

// Prints into a stream of its own, so flags a printer leaves behind, such as hex, do not reach the
// log.
std::string render(lazy_ostream const& value) {
    std::ostringstream rendered;
    value(rendered);
    return rendered.str();
}

bool report_built_outcome(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                          std::uint64_t line, tool_level tl) {
    // The length is given, so text needs no terminating null.
    const_string const expr(text, length);
    return report_described(ar, lazy_ostream::instance() << expr, file, line, tl, ct_built_assertion);
}

bool report_built(bool ok, lazy_ostream const& value, char const* text, std::size_t length, const_string file,
                  std::uint64_t line, tool_level tl) {
    // Values are rendered only on failure; a passing assertion does not pay for printing its
    // operands. On failure "1 != 2" becomes the message " [1 != 2]", which ct_built_assertion puts
    // right after the suffix.
    if (ok) return report_built_outcome(assertion_result(true), text, length, file, line, tl);
    std::string const v = render(value);
    return report_built_outcome(format_assertion_result(v, const_string()), text, length, file, line, tl);
}

bool report_pred(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                 std::uint64_t line, tool_level tl) {
    const_string const expr(text, length);
    return report_described(ar, lazy_ostream::instance() << expr, file, line, tl, ct_pred);
}

bool report_pred(bool value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                 tool_level tl) {
    return report_pred(assertion_result(value), text, length, file, line, tl);
}

bool report_msg(assertion_result const& ar, lazy_ostream const& msg, const_string file, std::uint64_t line,
                tool_level tl) {
    return report_described(ar, msg, file, line, tl, ct_msg);
}

bool report_msg(bool value, lazy_ostream const& msg, const_string file, std::uint64_t line, tool_level tl) {
    return report_described(assertion_result(value), msg, file, line, tl, ct_msg);
}

void log_message(const_string file, std::uint64_t line, lazy_ostream const& msg) {
    // The lock is taken before the check and held until the entry is closed, so entries from other
    // threads that take it cannot mix with this one. If the check says no, the message is dropped
    // silently and not even evaluated.
    unit_test::framework::impl::tool_lock const lock;
    if (!unit_test::framework::impl::tools_taken_here()) return;
    unit_test_log << unit_test::log::begin(file, static_cast<std::size_t>(line)) << unit_test::log_message << msg
                  << unit_test::log::end();
}

void set_checkpoint(const_string file, std::uint64_t line, lazy_ostream const& msg) {
    unit_test::framework::impl::tool_lock const lock;
    if (!unit_test::framework::impl::tools_taken_here()) return;
    std::ostringstream text;
    // Rendered to a string at once, so the checkpoint shows the values as they are now; what the
    // lazy message refers to need not outlive the call.
    msg(text);
    std::string const m = text.str();
    unit_test_log.set_checkpoint(file, static_cast<std::size_t>(line), m);
}

// Unlike the frames, this passes false and drops the returned id, so nothing here clears the
// context again.
void add_info(lazy_ostream const& msg) { unit_test::framework::add_context(msg, false); }

// ---------------------------------------------------------------------------
// The light header's entry points: the same reporting, from plain types.

namespace {

// A light message seen as the lazy expression the reporting path takes.
class light_lazy : public lazy_ostream {
public:
    // A message without a printer is marked empty in the base class, and operator() then prints
    // nothing.
    explicit light_lazy(light_message m) noexcept : lazy_ostream(m.print == nullptr), m_msg(m) {}
    std::ostream& operator()(std::ostream& os) const override {
        if (m_msg.print) m_msg.print(os, m_msg.chain);
        return os;
    }

private:
    light_message m_msg;
};

}  // namespace

bool cstring_equal(char const* left, char const* right) { return equal_impl(left, right).predicate_value; }
bool cstring_equal(wchar_t const* left, wchar_t const* right) { return equal_impl(left, right).predicate_value; }

bool report_light(bool ok, light_record const& r) {
    const_string const file(r.file, r.file_length);
    // A plain predicate goes by its source text, so its message and operands are ignored; the
    // other kinds go through a full record.
    if (r.kind == ct_pred) return report_pred(ok, r.text, r.text_length, file, r.line, r.level);
    light_lazy const descr(r.message);
    // A message check always has a description, as VEXIL_TT_LAZY gives one.
    lazy_ostream const* d = r.kind == ct_msg ? &descr : (r.message.print ? &descr : nullptr);
    // d may be null here, which format_record replaces by the shared instance. It points to the
    // local descr, which outlives the call.
    assertion_record const rec{r.level, r.kind, file, r.line, d, r.operands, r.operand_count};
    return report_assertion(assertion_result(ok), rec);
}

bool report_light_throw(throw_check_kind kind, int outcome, char const* stmt, char const* exception_type,
                        char const* pred, char const* file, std::size_t file_length, std::uint64_t line,
                        tool_level tl) {
    // current_exception gives the exception only while it is being handled, so for other_thrown
    // this must be called from inside the catch block. For other outcomes the pointer stays null
    // and is not read.
    std::exception_ptr const other = outcome == other_thrown ? std::current_exception() : std::exception_ptr();
    return report_throw(kind, outcome, other, stmt, exception_type, pred, const_string(file, file_length), line,
                        tl);
}

void light_log_message(char const* file, std::size_t file_length, std::uint64_t line, light_message msg) {
    log_message(const_string(file, file_length), line, light_lazy(msg));
}

void light_set_checkpoint(char const* file, std::size_t file_length, std::uint64_t line, light_message msg) {
    set_checkpoint(const_string(file, file_length), line, light_lazy(msg));
}

void light_add_info(light_message msg) { add_info(light_lazy(msg)); }

// Paired with the destructor as in context_frame: the id obtained here is what ends the context.
light_context_frame::light_context_frame(light_message msg)
    : frame_id(unit_test::framework::add_context(light_lazy(msg), true)) {}

light_context_frame::~light_context_frame() { unit_test::framework::clear_context(frame_id); }

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
