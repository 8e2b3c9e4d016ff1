#ifndef VEXIL_TEST_TEST_TOOLS_HPP
#define VEXIL_TEST_TEST_TOOLS_HPP

// Assertion back-end and the assertion macros of the test-module interface.
//
// Every macro expands to one call of a small inline forwarder; formatting,
// logging and the observer notification are out of line in the library, and
// values are printed lazily, only when some logger takes the entry.

#include <vexil/test/assertion_result.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <ios>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {
class unit_test_log_t;
}  // namespace unit_test

namespace test_tools {
namespace tt_detail {

enum tool_level : std::uint32_t { tl_warn = 0, tl_check = 1, tl_critical = 2, tl_passed = 3 };

enum check_type : std::uint32_t {
    ct_pred = 0,
    ct_msg = 1,
    ct_equal = 2,
    ct_ne = 3,
    ct_lt = 4,
    ct_le = 5,
    ct_gt = 6,
    ct_ge = 7,
    ct_close = 8,
    ct_close_fraction = 9,
    ct_small = 10,
    ct_bitwise_equal = 11,
    ct_pred_with_args = 12,
    ct_equal_coll = 13,
    ct_built_assertion = 14
};

// ---------------------------------------------------------------------------
// The shortcut of a passed assertion. The library arms it while a test case
// body runs in a configuration where a passed assertion changes nothing but
// the case's count of passed assertions: no logger takes passed assertions,
// no observer but the library's own, no context frame waiting to be dropped,
// no log entry open. What is left of the entry protocol is the restore of the
// loggers' stream format state, so the shortcut is taken only while every
// enabled logger's stream still has the state the entry would restore;
// otherwise, and whenever anything else changes, the assertion goes through
// report_assertion.
//
// There is one state per thread and only the thread running the tree ever has
// its state armed: assertions of other threads always take the locked path.
// The count collects here and reaches the case's results when the body ends.
struct passed_shortcut_state {
    static constexpr unsigned max_streams = 4;

    // Each stream's format state as the entry would restore it.
    struct stream_check {
        std::ios_base const* stream;  // the state lives in the (virtual) base
        std::ios_base::fmtflags flags;
        std::streamsize precision;
        std::streamsize width;

        bool unchanged() const noexcept {
            return stream->flags() == flags && stream->precision() == precision && stream->width() == width;
        }
    };

    bool armed;  // may be revoked from another thread: accessed atomically
    unsigned stream_count;
    std::uint64_t passed;
    stream_check streams[max_streams];
};

// Initial-exec: one %fs-relative access, no call, from the test module.
VEXIL_TEST_API extern __thread passed_shortcut_state passed_shortcut __attribute__((tls_model("initial-exec")));

// True when the passed assertion has been counted and nothing else is due.
inline bool take_passed_shortcut() noexcept {
    passed_shortcut_state& s = passed_shortcut;
    if (!__atomic_load_n(&s.armed, __ATOMIC_RELAXED)) return false;
    // One enabled logger is the usual case: checked without a loop.
    if (s.stream_count != 0 && !s.streams[0].unchanged()) return false;
    for (unsigned i = 1; i < s.stream_count; ++i)
        if (!s.streams[i].unchanged()) return false;
    ++s.passed;
    return true;
}

// ---------------------------------------------------------------------------
// The calling contract: one call per assertion.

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
// Value printers. Specialize print_log_value<T> to change how T is printed.

template <typename T, typename = void>
struct has_output_operator : std::false_type {};
template <typename T>
struct has_output_operator<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T const&>())>>
    : std::true_type {};

// The demangled name of a type, with the standard strings' names shortened.
VEXIL_TEST_API std::string readable_type_name(std::type_info const& ti);
VEXIL_TEST_API void print_unprintable(std::ostream& os, std::type_info const& ti);

template <typename T>
struct print_log_value {
    void operator()(std::ostream& os, T const& t) const {
        if constexpr (std::is_enum<T>::value && !has_output_operator<T>::value) {
            os << +static_cast<typename std::underlying_type<T>::type>(t);
        } else if constexpr (has_output_operator<T>::value) {
            os << t;
        } else {
            print_unprintable(os, typeid(T));
        }
    }
};

#define VEXIL_TT_DECLARE_PRINTER(T)                                 \
    template <>                                                     \
    struct VEXIL_TEST_API print_log_value<T> {                      \
        void operator()(std::ostream& os, T const& t) const;        \
    }

VEXIL_TT_DECLARE_PRINTER(bool);
VEXIL_TT_DECLARE_PRINTER(char);
VEXIL_TT_DECLARE_PRINTER(signed char);
VEXIL_TT_DECLARE_PRINTER(unsigned char);
VEXIL_TT_DECLARE_PRINTER(char const*);
VEXIL_TT_DECLARE_PRINTER(char*);
VEXIL_TT_DECLARE_PRINTER(wchar_t const*);
VEXIL_TT_DECLARE_PRINTER(wchar_t*);
VEXIL_TT_DECLARE_PRINTER(std::nullptr_t);
VEXIL_TT_DECLARE_PRINTER(float);
VEXIL_TT_DECLARE_PRINTER(double);
VEXIL_TT_DECLARE_PRINTER(long double);

#undef VEXIL_TT_DECLARE_PRINTER

template <std::size_t N>
struct print_log_value<char[N]> : print_log_value<char const*> {};
template <std::size_t N>
struct print_log_value<wchar_t[N]> : print_log_value<wchar_t const*> {};

template <typename T>
struct print_helper_t {
    T const& value;
};
template <typename T>
inline std::ostream& operator<<(std::ostream& os, print_helper_t<T> const& ph) {
    print_log_value<T>()(os, ph.value);
    return os;
}
template <typename T>
inline print_helper_t<T> print_helper(T const& t) {
    return print_helper_t<T>{t};
}

// A lazy value: prints the operand through its printer when the log asks.
template <typename T>
class lazy_value : public lazy_ostream {
public:
    explicit lazy_value(T const& v) noexcept : lazy_ostream(false), m_value(v) {}
    std::ostream& operator()(std::ostream& os) const override {
        print_log_value<T>()(os, m_value);
        return os;
    }

private:
    T const& m_value;
};

// ---------------------------------------------------------------------------
// Comparisons

template <typename T>
struct is_cstring
    : std::integral_constant<bool, std::is_same<typename std::decay<T>::type, char*>::value ||
                                       std::is_same<typename std::decay<T>::type, char const*>::value> {};
template <typename T>
struct is_wcstring
    : std::integral_constant<bool, std::is_same<typename std::decay<T>::type, wchar_t*>::value ||
                                       std::is_same<typename std::decay<T>::type, wchar_t const*>::value> {};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#endif

// C strings compare by content; everything else with its own operators.
struct equal_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) {
        if constexpr (is_cstring<L>::value && is_cstring<R>::value)
            return equal_impl(static_cast<char const*>(l), static_cast<char const*>(r)).predicate_value;
        else if constexpr (is_wcstring<L>::value && is_wcstring<R>::value)
            return equal_impl(static_cast<wchar_t const*>(l), static_cast<wchar_t const*>(r)).predicate_value;
        else
            return static_cast<bool>(l == r);
    }
    static char const* rever() { return " != "; }
};
struct ne_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) {
        if constexpr ((is_cstring<L>::value && is_cstring<R>::value) ||
                      (is_wcstring<L>::value && is_wcstring<R>::value))
            return !equal_op::eval(l, r);
        else
            return static_cast<bool>(l != r);
    }
    static char const* rever() { return " == "; }
};
struct lt_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l < r); }
    static char const* rever() { return " >= "; }
};
struct le_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l <= r); }
    static char const* rever() { return " > "; }
};
struct gt_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l > r); }
    static char const* rever() { return " <= "; }
};
struct ge_op {
    template <typename L, typename R>
    static bool eval(L const& l, R const& r) { return static_cast<bool>(l >= r); }
    static char const* rever() { return " < "; }
};

// How the reporting path receives an operand: a plain scalar as a copy of the
// value compared, so that a loop variable checked in a hot loop need not live
// in memory for the sake of the path that reports it; anything else by reference.
template <typename T>
using report_operand_t = typename std::conditional<std::is_scalar<T>::value && !std::is_volatile<T>::value,
                                                   typename std::remove_const<T>::type, T const&>::type;

template <typename L, typename R>
inline bool report_binary(bool ok, report_operand_t<L> l, report_operand_t<R> r, char const* lexpr,
                          char const* rexpr, const_string file, std::uint64_t line, tool_level tl, check_type ct) {
    lazy_value<L> const lv(l);
    lazy_value<R> const rv(r);
    return report_assertion(assertion_result(ok), lazy_ostream::instance(), file, line, tl, ct, 2, lexpr,
                            static_cast<lazy_ostream const*>(&lv), rexpr, static_cast<lazy_ostream const*>(&rv));
}

template <typename Op, typename L, typename R>
inline bool check_binary(L const& l, R const& r, char const* lexpr, char const* rexpr, const_string file,
                         std::uint64_t line, tool_level tl, check_type ct) {
    bool const ok = Op::eval(l, r);
    if (ok && take_passed_shortcut()) return true;
    return report_binary<L, R>(ok, l, r, lexpr, rexpr, file, line, tl, ct);
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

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

inline bool check_pred(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                       std::uint64_t line, tool_level tl) {
    if (ar.predicate_value && take_passed_shortcut()) return true;
    return report_pred(ar, text, length, file, line, tl);
}
inline bool check_pred(bool value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                       tool_level tl) {
    if (value && take_passed_shortcut()) return true;
    return report_pred(value, text, length, file, line, tl);
}
template <typename T>
inline bool check_pred(T const& value, char const* text, std::size_t length, const_string file, std::uint64_t line,
                       tool_level tl) {
    bool const ok = !!value;
    if (ok && take_passed_shortcut()) return true;
    return report_pred(ok, text, length, file, line, tl);
}

inline bool check_msg(assertion_result const& ar, lazy_ostream const& msg, const_string file, std::uint64_t line,
                      tool_level tl) {
    return report_msg(ar, msg, file, line, tl);
}
inline bool check_msg(bool value, lazy_ostream const& msg, const_string file, std::uint64_t line, tool_level tl) {
    return report_msg(value, msg, file, line, tl);
}
template <typename T>
inline bool check_msg(T const& value, lazy_ostream const& msg, const_string file, std::uint64_t line,
                      tool_level tl) {
    return report_msg(!!value, msg, file, line, tl);
}

// Floating-point closeness (strong check: relative to both operands).
VEXIL_TEST_API assertion_result close_impl(long double l, long double r, long double tolerance, bool percent);
VEXIL_TEST_API assertion_result small_impl(long double v, long double tolerance);

template <typename L, typename R, typename T>
inline bool check_close(L const& l, R const& r, T const& tol, char const* lexpr, char const* rexpr, char const* texpr,
                        const_string file, std::uint64_t line, tool_level tl, check_type ct) {
    assertion_result const ar = close_impl(static_cast<long double>(l), static_cast<long double>(r),
                                           static_cast<long double>(tol), ct == ct_close);
    lazy_value<L> const lv(l);
    lazy_value<R> const rv(r);
    lazy_value<T> const tv(tol);
    return report_assertion(ar, lazy_ostream::instance(), file, line, tl, ct, 3, lexpr,
                            static_cast<lazy_ostream const*>(&lv), rexpr, static_cast<lazy_ostream const*>(&rv),
                            texpr, static_cast<lazy_ostream const*>(&tv));
}

template <typename V, typename T>
inline bool check_small(V const& v, T const& tol, char const* vexpr, char const* texpr, const_string file,
                        std::uint64_t line, tool_level tl) {
    assertion_result const ar = small_impl(static_cast<long double>(v), static_cast<long double>(tol));
    lazy_value<V> const vv(v);
    lazy_value<T> const tv(tol);
    return report_assertion(ar, lazy_ostream::instance(), file, line, tl, ct_small, 2, vexpr,
                            static_cast<lazy_ostream const*>(&vv), texpr, static_cast<lazy_ostream const*>(&tv));
}

// Bitwise equality of integral operands.
VEXIL_TEST_API bool report_bitwise(unsigned long long l, std::size_t lbits, unsigned long long r, std::size_t rbits,
                                   char const* lexpr, char const* rexpr, const_string file, std::uint64_t line,
                                   tool_level tl);

template <typename L, typename R>
inline bool check_bitwise(L const& l, R const& r, char const* lexpr, char const* rexpr, const_string file,
                          std::uint64_t line, tool_level tl) {
    static_assert(std::is_integral<L>::value || std::is_enum<L>::value, "bitwise comparison needs integral operands");
    static_assert(std::is_integral<R>::value || std::is_enum<R>::value, "bitwise comparison needs integral operands");
    return report_bitwise(static_cast<unsigned long long>(l), sizeof(L) * 8, static_cast<unsigned long long>(r),
                          sizeof(R) * 8, lexpr, rexpr, file, line, tl);
}

// Predicates with arguments; args_text is the argument list as written, "(a, b)".
VEXIL_TEST_API bool report_pred_with_args(assertion_result const& ar, lazy_ostream const& descr, const_string file,
                                          std::uint64_t line, tool_level tl, std::size_t n, char const* args_text,
                                          lazy_ostream const* const* values);
VEXIL_TEST_API std::vector<std::string> split_argument_list(const_string args_text, std::size_t n);

template <typename Pred>
struct pred_caller {
    Pred const& pred;
    char const* pred_text;
    std::size_t pred_length;
    char const* args_text;
    const_string file;
    std::uint64_t line;
    tool_level tl;

    template <typename... Args>
    bool operator()(Args const&... args) const {
        assertion_result const ar(pred(args...));
        return report(ar, lazy_value<Args>(args)...);
    }

private:
    template <typename... Values>
    bool report(assertion_result const& ar, Values const&... values) const {
        lazy_ostream const* const vals[sizeof...(Values) + 1] = {static_cast<lazy_ostream const*>(&values)...,
                                                                 nullptr};
        const_string const text(pred_text, pred_length);
        return report_pred_with_args(ar, lazy_ostream::instance() << text, file, line, tl, sizeof...(Values),
                                     args_text, vals);
    }
};
template <typename Pred>
inline pred_caller<Pred> make_pred_caller(Pred const& p, char const* pred_text, std::size_t pred_length,
                                          char const* args_text, const_string file, std::uint64_t line,
                                          tool_level tl) {
    return pred_caller<Pred>{p, pred_text, pred_length, args_text, file, line, tl};
}

// Collections compared element by element.
VEXIL_TEST_API bool report_collections(assertion_result const& ar, char const* const* exprs, const_string file,
                                       std::uint64_t line, tool_level tl);
VEXIL_TEST_API void collection_mismatch(assertion_result& ar, std::size_t& count, std::size_t pos,
                                        lazy_ostream const& left, lazy_ostream const& right);
VEXIL_TEST_API void collection_end(assertion_result& ar, std::size_t count, bool size_differs, std::size_t lsize,
                                   std::size_t rsize);

template <typename It1, typename It2>
inline bool check_collections(It1 b1, It1 e1, It2 b2, It2 e2, char const* const* exprs, const_string file,
                              std::uint64_t line, tool_level tl) {
    assertion_result ar(true);
    std::size_t pos = 0, count = 0;
    for (; b1 != e1 && b2 != e2; ++b1, ++b2, ++pos) {
        if (!equal_op::eval(*b1, *b2)) {
            auto const& lv = *b1;
            auto const& rv = *b2;
            collection_mismatch(ar, count, pos, lazy_value<typename std::decay<decltype(lv)>::type>(lv),
                                lazy_value<typename std::decay<decltype(rv)>::type>(rv));
        }
    }
    std::size_t lsize = pos, rsize = pos;
    for (; b1 != e1; ++b1) ++lsize;
    for (; b2 != e2; ++b2) ++rsize;
    collection_end(ar, count, lsize != rsize, lsize, rsize);
    return report_collections(ar, exprs, file, line, tl);
}

struct accept_any {
    template <typename E>
    bool operator()(E const&) const { return true; }
};

// Exceptions. Outcome: 0 nothing thrown, 1 the expected exception (predicate
// satisfied), 2 another exception, 3 the expected one failing the predicate.
enum throw_check_kind : std::uint32_t { tck_throw = 0, tck_no_throw = 1, tck_exception = 2 };
VEXIL_TEST_API bool report_throw(throw_check_kind kind, int outcome, std::exception_ptr const& other,
                                 char const* stmt, char const* exception_type, char const* pred,
                                 const_string file, std::uint64_t line, tool_level tl);

// Expression decomposition for VEXIL_TEST.
VEXIL_TEST_API bool report_built(bool ok, lazy_ostream const& value, char const* text, std::size_t length,
                                 const_string file, std::uint64_t line, tool_level tl);

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif

template <typename L, typename R, typename Op>
struct binary_expr {
    L const& l;
    R const& r;
    bool evaluate() const { return Op::eval(l, r); }
    // The char printers leave hex on the stream: the other operand must not inherit it.
    void report(std::ostream& os) const {
        std::ios_base::fmtflags const flags = os.flags();
        os << print_helper(l);
        os.flags(flags);
        os << Op::rever() << print_helper(r);
        os.flags(flags);
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

template <typename T>
struct value_expr {
    T const& v;
    bool evaluate() const { return !!v; }
    void report(std::ostream& os) const {
        if constexpr (!std::is_same<T, bool>::value) os << "(bool)" << print_helper(v) << " is false";
    }

    template <typename R>
    binary_expr<T, R, equal_op> operator==(R const& r) const { return {v, r}; }
    template <typename R>
    binary_expr<T, R, ne_op> operator!=(R const& r) const { return {v, r}; }
    template <typename R>
    binary_expr<T, R, lt_op> operator<(R const& r) const { return {v, r}; }
    template <typename R>
    binary_expr<T, R, le_op> operator<=(R const& r) const { return {v, r}; }
    template <typename R>
    binary_expr<T, R, gt_op> operator>(R const& r) const { return {v, r}; }
    template <typename R>
    binary_expr<T, R, ge_op> operator>=(R const& r) const { return {v, r}; }
    // Short-circuit operators would lose their short circuit here: parenthesize them.
    template <typename R>
    void operator&&(R const&) const = delete;
    template <typename R>
    void operator||(R const&) const = delete;
};

struct expr_start {
    template <typename T>
    value_expr<T> operator<=(T const& v) const { return {v}; }
};

template <typename E>
class expression_value : public lazy_ostream {
public:
    explicit expression_value(E const& e) noexcept : lazy_ostream(false), m_e(e) {}
    std::ostream& operator()(std::ostream& os) const override {
        m_e.report(os);
        return os;
    }

private:
    E const& m_e;
};

template <typename E>
inline bool report_expression(E const& e, char const* text, std::size_t length, const_string file,
                              std::uint64_t line, tool_level tl) {
    return report_built(e.evaluate(), expression_value<E>(e), text, length, file, line, tl);
}

// Messages, checkpoints and context.
VEXIL_TEST_API void log_message(const_string file, std::uint64_t line, lazy_ostream const& msg);
VEXIL_TEST_API void set_checkpoint(const_string file, std::uint64_t line, lazy_ostream const& msg);
VEXIL_TEST_API void add_info(lazy_ostream const& msg);

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

// ---------------------------------------------------------------------------
// Macros

#define VEXIL_PP_CAT_(a, b) a##b
#define VEXIL_PP_CAT(a, b) VEXIL_PP_CAT_(a, b)
#define VEXIL_PP_STRINGIZE_(...) #__VA_ARGS__
#define VEXIL_PP_STRINGIZE(...) VEXIL_PP_STRINGIZE_(__VA_ARGS__)
#define VEXIL_PP_UNPAREN(...) __VA_ARGS__
#define VEXIL_PP_NARG(...) VEXIL_PP_NARG_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define VEXIL_PP_NARG_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N

#define VEXIL_TT_NS ::vexil::test_tools::tt_detail
#define VEXIL_TT_FILE ::vexil::const_string(__FILE__, sizeof(__FILE__) - 1)
#define VEXIL_TT_LINE static_cast<std::uint64_t>(__LINE__)
#define VEXIL_TT_LAZY(M) (::vexil::lazy_ostream::instance() << M)

// The public macros stringize their arguments themselves, so that the texts
// in the log are the arguments as written, before any macro expansion.
#define VEXIL_TT_PRED(P, P_TEXT, TL)                                                                      \
    do {                                                                                                  \
        VEXIL_TT_NS::check_pred((P), P_TEXT, sizeof(P_TEXT) - 1, VEXIL_TT_FILE, VEXIL_TT_LINE,            \
                                VEXIL_TT_NS::TL);                                                         \
    } while (false)

#define VEXIL_TT_MSG(P, M, TL)                                                                            \
    do {                                                                                                  \
        VEXIL_TT_NS::check_msg((P), VEXIL_TT_LAZY(M), VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);     \
    } while (false)

#define VEXIL_TT_BINARY(L, R, L_TEXT, R_TEXT, TL, CT, OP)                                                 \
    do {                                                                                                  \
        VEXIL_TT_NS::check_binary<VEXIL_TT_NS::OP>((L), (R), L_TEXT, R_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, \
                                                   VEXIL_TT_NS::TL, VEXIL_TT_NS::CT);                     \
    } while (false)

#define VEXIL_TT_CLOSE(L, R, T, L_TEXT, R_TEXT, T_TEXT, TL, CT)                                           \
    do {                                                                                                  \
        VEXIL_TT_NS::check_close((L), (R), (T), L_TEXT, R_TEXT, T_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE,     \
                                 VEXIL_TT_NS::TL, VEXIL_TT_NS::CT);                                       \
    } while (false)

#define VEXIL_TT_SMALL(V, T, V_TEXT, T_TEXT, TL)                                                          \
    do {                                                                                                  \
        VEXIL_TT_NS::check_small((V), (T), V_TEXT, T_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL); \
    } while (false)

#define VEXIL_TT_BITWISE(L, R, L_TEXT, R_TEXT, TL)                                                        \
    do {                                                                                                  \
        VEXIL_TT_NS::check_bitwise((L), (R), L_TEXT, R_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL); \
    } while (false)

// ARGS_TEXT is the parenthesized argument list as written; the library splits it.
#define VEXIL_TT_PREDICATE(P, ARGS, P_TEXT, ARGS_TEXT, TL)                                                \
    do {                                                                                                  \
        VEXIL_TT_NS::make_pred_caller((P), P_TEXT, sizeof(P_TEXT) - 1, ARGS_TEXT, VEXIL_TT_FILE,          \
                                      VEXIL_TT_LINE, VEXIL_TT_NS::TL)(VEXIL_PP_UNPAREN ARGS);             \
    } while (false)

#define VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT, TL)                      \
    do {                                                                                                  \
        char const* const vexil_tt_exprs[] = {B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT};                        \
        VEXIL_TT_NS::check_collections((B1), (E1), (B2), (E2), vexil_tt_exprs, VEXIL_TT_FILE, VEXIL_TT_LINE, \
                                       VEXIL_TT_NS::TL);                                                  \
    } while (false)

#define VEXIL_TT_THROW_IMPL(S, E, PRED, S_TEXT, E_TEXT, PRED_TEXT, KIND, TL)                                  \
    do {                                                                                                      \
        int vexil_tt_outcome = 0;                                                                             \
        ::std::exception_ptr vexil_tt_other;                                                                  \
        try {                                                                                                 \
            S;                                                                                                \
        } catch (E const& vexil_tt_ex) {                                                                      \
            vexil_tt_outcome = (PRED)(vexil_tt_ex) ? 1 : 3;                                                   \
        } catch (::vexil::execution_aborted const&) {                                                         \
            throw;                                                                                            \
        } catch (...) {                                                                                       \
            vexil_tt_outcome = 2;                                                                             \
            vexil_tt_other = ::std::current_exception();                                                      \
        }                                                                                                     \
        VEXIL_TT_NS::report_throw(VEXIL_TT_NS::KIND, vexil_tt_outcome, vexil_tt_other, S_TEXT, E_TEXT,        \
                                  PRED_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);                  \
    } while (false)

#define VEXIL_TT_NO_THROW(S, S_TEXT, TL)                                                                    \
    do {                                                                                                    \
        int vexil_tt_outcome = 1;                                                                           \
        ::std::exception_ptr vexil_tt_other;                                                                \
        try {                                                                                               \
            S;                                                                                              \
        } catch (::vexil::execution_aborted const&) {                                                       \
            throw;                                                                                          \
        } catch (...) {                                                                                     \
            vexil_tt_outcome = 2;                                                                           \
            vexil_tt_other = ::std::current_exception();                                                    \
        }                                                                                                   \
        VEXIL_TT_NS::report_throw(VEXIL_TT_NS::tck_no_throw, vexil_tt_outcome, vexil_tt_other, S_TEXT, "", \
                                  "", VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);                       \
    } while (false)

// `start <= a == b` is meant to group as written; silence the hint about it.
#define VEXIL_TT_EXPR(E, E_TEXT, TL)                                                                      \
    do {                                                                                                  \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wparentheses\"")             \
        VEXIL_TT_NS::report_expression(VEXIL_TT_NS::expr_start() <= E, E_TEXT, sizeof(E_TEXT) - 1,        \
                                       VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);                    \
        _Pragma("GCC diagnostic pop")                                                                     \
    } while (false)

// Predicates
#define VEXIL_WARN(P) VEXIL_TT_PRED(P, #P, tl_warn)
#define VEXIL_CHECK(P) VEXIL_TT_PRED(P, #P, tl_check)
#define VEXIL_REQUIRE(P) VEXIL_TT_PRED(P, #P, tl_critical)
#define VEXIL_WARN_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_warn)
#define VEXIL_CHECK_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_check)
#define VEXIL_REQUIRE_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_critical)
#define VEXIL_ERROR(M) VEXIL_TT_MSG(false, M, tl_check)
#define VEXIL_FAIL(M) VEXIL_TT_MSG(false, M, tl_critical)

// Comparisons
#define VEXIL_WARN_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_equal, equal_op)
#define VEXIL_CHECK_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_equal, equal_op)
#define VEXIL_REQUIRE_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_equal, equal_op)
#define VEXIL_WARN_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_ne, ne_op)
#define VEXIL_CHECK_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_ne, ne_op)
#define VEXIL_REQUIRE_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_ne, ne_op)
#define VEXIL_WARN_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_lt, lt_op)
#define VEXIL_CHECK_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_lt, lt_op)
#define VEXIL_REQUIRE_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_lt, lt_op)
#define VEXIL_WARN_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_le, le_op)
#define VEXIL_CHECK_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_le, le_op)
#define VEXIL_REQUIRE_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_le, le_op)
#define VEXIL_WARN_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_gt, gt_op)
#define VEXIL_CHECK_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_gt, gt_op)
#define VEXIL_REQUIRE_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_gt, gt_op)
#define VEXIL_WARN_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_ge, ge_op)
#define VEXIL_CHECK_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_ge, ge_op)
#define VEXIL_REQUIRE_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_ge, ge_op)

// Floating point: CLOSE takes a tolerance in percent, CLOSE_FRACTION a fraction, SMALL an absolute bound
#define VEXIL_WARN_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close)
#define VEXIL_CHECK_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close)
#define VEXIL_REQUIRE_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close)
#define VEXIL_WARN_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close_fraction)
#define VEXIL_CHECK_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close_fraction)
#define VEXIL_REQUIRE_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close_fraction)
#define VEXIL_WARN_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_warn)
#define VEXIL_CHECK_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_check)
#define VEXIL_REQUIRE_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_critical)

// Predicates with arguments: VEXIL_CHECK_PREDICATE(is_even, (x)); bit patterns; collections
#define VEXIL_WARN_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_warn)
#define VEXIL_CHECK_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_check)
#define VEXIL_REQUIRE_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_critical)
#define VEXIL_WARN_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_warn)
#define VEXIL_CHECK_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_check)
#define VEXIL_REQUIRE_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_critical)
#define VEXIL_WARN_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_warn)
#define VEXIL_CHECK_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_check)
#define VEXIL_REQUIRE_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_critical)

// Exceptions
#define VEXIL_WARN_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_warn)
#define VEXIL_CHECK_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_check)
#define VEXIL_REQUIRE_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_critical)
#define VEXIL_WARN_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_warn)
#define VEXIL_CHECK_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_check)
#define VEXIL_REQUIRE_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_critical)
#define VEXIL_WARN_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_warn)
#define VEXIL_CHECK_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_check)
#define VEXIL_REQUIRE_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_critical)

// Decomposed expressions: VEXIL_TEST(a == b) prints both operands on failure
#define VEXIL_TEST_WARN(E) VEXIL_TT_EXPR(E, #E, tl_warn)
#define VEXIL_TEST(E) VEXIL_TT_EXPR(E, #E, tl_check)
#define VEXIL_TEST_CHECK(E) VEXIL_TT_EXPR(E, #E, tl_check)
#define VEXIL_TEST_REQUIRE(E) VEXIL_TT_EXPR(E, #E, tl_critical)

// Messages, checkpoints, context
#define VEXIL_TEST_MESSAGE(M)                                                           \
    do {                                                                                \
        VEXIL_TT_NS::log_message(VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_LAZY(M));        \
    } while (false)
#define VEXIL_TEST_CHECKPOINT(M)                                                        \
    do {                                                                                \
        VEXIL_TT_NS::set_checkpoint(VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_LAZY(M));     \
    } while (false)
#define VEXIL_TEST_PASSPOINT()                                                                       \
    do {                                                                                             \
        VEXIL_TT_NS::set_checkpoint(VEXIL_TT_FILE, VEXIL_TT_LINE, ::vexil::lazy_ostream::instance()); \
    } while (false)
#define VEXIL_TEST_CONTEXT(M)                                                                    \
    if (VEXIL_TT_NS::context_frame const& VEXIL_PP_CAT(vexil_tt_context_frame_, __LINE__) =      \
            VEXIL_TT_NS::context_frame(VEXIL_TT_LAZY(M)))
#define VEXIL_TEST_INFO(M)                          \
    do {                                            \
        VEXIL_TT_NS::add_info(VEXIL_TT_LAZY(M));    \
    } while (false)

// True when SYMBOL is a defined preprocessor symbol.
#define VEXIL_IS_DEFINED(SYMBOL) VEXIL_TT_NS::is_defined_impl(#SYMBOL, VEXIL_PP_STRINGIZE(= SYMBOL))

#endif
