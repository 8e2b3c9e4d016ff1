#ifndef VEXIL_TEST_TOOLS_CORE_HPP
#define VEXIL_TEST_TOOLS_CORE_HPP

// What the light header and the umbrella both declare, in plain types: the
// assertion vocabulary, the library's printers of the built-in types and the
// plain-type entry points the light header's macros end in. With libstdc++ no
// standard header but its configuration (<cstddef>, <cstdint> and <iosfwd>
// elsewhere): a stream is only ever named by reference, and every value is
// printed by a call into the library.

#include <vexil/test/config.hpp>

#if defined(__has_include) && !defined(VEXIL_TEST_STD_IOSFWD)
#if __has_include(<bits/c++config.h>)
#include <bits/c++config.h>  // libstdc++'s configuration, with std::size_t and std::nullptr_t
#endif
#endif

// A stream is only ever named by reference here. With libstdc++ std::ostream
// is declared as <iosfwd> declares it, without default arguments, which
// <iosfwd> adds when it comes later: <iosfwd> itself brings <cwchar>, which
// would cost a light source more than the rest of its headers together.
// std::byte is declared as <cstddef> declares it. Elsewhere, the headers.
#if defined(__GLIBCXX__) && !_GLIBCXX_INLINE_VERSION && !defined(VEXIL_TEST_STD_IOSFWD)
namespace std __attribute__((__visibility__("default"))) {
template <typename C>
struct char_traits;
template <>
struct char_traits<char>;
template <typename C, typename T>
class basic_ostream;
typedef basic_ostream<char, char_traits<char>> ostream;
enum class byte : unsigned char;
}  // namespace std
#else
#include <cstddef>
#include <iosfwd>
#endif

// The fixed-width integers of the entry points, as the compiler names them, so
// that <cstdint> is not needed for them (the library checks they are the same).
#if defined(__UINT64_TYPE__) && defined(__INT64_TYPE__) && defined(__UINT32_TYPE__) && defined(__INTMAX_TYPE__)
namespace vexil {
namespace detail {
using uint64 = __UINT64_TYPE__;
using int64 = __INT64_TYPE__;
using uint32 = __UINT32_TYPE__;
using intmax = __INTMAX_TYPE__;
}  // namespace detail
}  // namespace vexil
#else
#include <cstdint>
namespace vexil {
namespace detail {
using uint64 = std::uint64_t;
using int64 = std::int64_t;
using uint32 = std::uint32_t;
using intmax = std::intmax_t;
}  // namespace detail
}  // namespace vexil
#endif

namespace vexil {
namespace test_tools {
namespace tt_detail {

enum tool_level : ::vexil::detail::uint32 { tl_warn = 0, tl_check = 1, tl_critical = 2, tl_passed = 3 };

enum check_type : ::vexil::detail::uint32 {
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

// Prints the value an operand points to.
using value_printer = void (*)(std::ostream& os, void const* value);

// One operand of an assertion: its text as written and, when the sentence
// shows it, its value as a pointer plus the printer that knows its type. The
// value is printed only when some logger takes the entry.
struct assertion_operand {
    char const* expr;
    void const* value;
    value_printer print;  // null when the value is not shown
};

// Exceptions: what the statement of a throw check did.
enum throw_check_kind : ::vexil::detail::uint32 { tck_throw = 0, tck_no_throw = 1, tck_exception = 2 };
enum throw_outcome : int {
    nothing_thrown = 0,
    expected_thrown = 1,     // and the predicate, if any, is satisfied
    other_thrown = 2,
    expected_rejected = 3    // the expected exception fails the predicate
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
// The state is a block the library publishes in plain types, so that reading
// it needs no standard header: for each stream, where the stream keeps its
// format state (precision, width and flags, side by side as the standard
// library lays them out; the library checks that before arming) and the
// values the entry would restore.
struct passed_shortcut_stream {
    ::vexil::detail::int64 const* fields;
    ::vexil::detail::int64 precision;
    ::vexil::detail::int64 width;
    ::vexil::detail::uint32 flags;

    bool unchanged() const noexcept {
        return fields[0] == precision && fields[1] == width &&
               *reinterpret_cast<::vexil::detail::uint32 const*>(fields + 2) == flags;
    }
};

struct passed_shortcut_block {
    static constexpr unsigned max_streams = 4;

    bool armed;  // may be revoked from another thread: accessed atomically
    unsigned stream_count;
    ::vexil::detail::uint64 passed;
    passed_shortcut_stream streams[max_streams];
};

// Initial-exec: one %fs-relative access, no call, from the test module.
VEXIL_TEST_API extern __thread passed_shortcut_block passed_shortcut __attribute__((tls_model("initial-exec")));

// Several streams, out of line: every check inlines the test of one only.
__attribute__((noinline)) inline bool passed_shortcut_other_streams(passed_shortcut_block& s) noexcept {
    for (unsigned i = 0; i < s.stream_count; ++i)
        if (!s.streams[i].unchanged()) return false;
    ++s.passed;
    return true;
}

// True when the passed assertion has been counted and nothing else is due.
// One stream is the usual case, checked inline; the library gives a run
// whose loggers show none one that never changes, so that it is one too.
inline bool take_passed_shortcut() noexcept {
    passed_shortcut_block& s = passed_shortcut;
    if (!__atomic_load_n(&s.armed, __ATOMIC_RELAXED)) return false;
    if (__builtin_expect(s.stream_count != 1, 0)) return passed_shortcut_other_streams(s);
    if (!s.streams[0].unchanged()) return false;
    ++s.passed;
    return true;
}

// C strings compare by content.
VEXIL_TEST_API bool cstring_equal(char const* left, char const* right);
VEXIL_TEST_API bool cstring_equal(wchar_t const* left, wchar_t const* right);

// ---------------------------------------------------------------------------
// Printers. Specialize print_log_value<T> to change how T appears in the log;
// the umbrella (tools/printers.hpp) defines the primary template.
template <typename T>
struct print_log_value;

#define VEXIL_TT_DECLARE_PRINTER(T)                                 \
    template <>                                                     \
    struct VEXIL_TEST_API print_log_value<T> {                      \
        using vexil_builtin_printer = void;                         \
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
VEXIL_TT_DECLARE_PRINTER(std::byte);
VEXIL_TT_DECLARE_PRINTER(float);
VEXIL_TT_DECLARE_PRINTER(double);
VEXIL_TT_DECLARE_PRINTER(long double);
#undef VEXIL_TT_DECLARE_PRINTER

template <std::size_t N>
struct print_log_value<char[N]> : print_log_value<char const*> {};
template <std::size_t N>
struct print_log_value<wchar_t[N]> : print_log_value<wchar_t const*> {};

// Out-of-line pieces of the composite printers.
VEXIL_TEST_API void print_quoted(std::ostream& os, char const* text, std::size_t length);
VEXIL_TEST_API void print_quoted(std::ostream& os, char c);
VEXIL_TEST_API void print_address(std::ostream& os, void const* p);
VEXIL_TEST_API void print_duration_unit(std::ostream& os, ::vexil::detail::intmax num, ::vexil::detail::intmax den);
VEXIL_TEST_API void print_range_rest(std::ostream& os, std::size_t size);
// Wide text as UTF-8 after an L; quoted, inside a composite.
VEXIL_TEST_API void print_wide(std::ostream& os, wchar_t const* text, std::size_t length);
VEXIL_TEST_API void print_wide_quoted(std::ostream& os, wchar_t const* text, std::size_t length);

// At most this many elements of a range are printed.
constexpr std::size_t max_printed_elements = 32;

// Keeps a stream's format flags over the printing of one element: the char
// printers leave hex on the stream.
class VEXIL_TEST_API element_flags {
public:
    explicit element_flags(std::ostream& os);
    ~element_flags();
    element_flags(element_flags const&) = delete;
    element_flags& operator=(element_flags const&) = delete;

private:
    std::ostream& m_os;
    long m_flags;
};

// `os << v` for the types a light translation unit cannot stream itself: the
// stream there is incomplete, so the library does the streaming.
struct stream_out {
    VEXIL_TEST_API static void put(std::ostream& os, bool v);
    VEXIL_TEST_API static void put(std::ostream& os, char v);
    VEXIL_TEST_API static void put(std::ostream& os, signed char v);
    VEXIL_TEST_API static void put(std::ostream& os, unsigned char v);
    VEXIL_TEST_API static void put(std::ostream& os, short v);
    VEXIL_TEST_API static void put(std::ostream& os, unsigned short v);
    VEXIL_TEST_API static void put(std::ostream& os, int v);
    VEXIL_TEST_API static void put(std::ostream& os, unsigned v);
    VEXIL_TEST_API static void put(std::ostream& os, long v);
    VEXIL_TEST_API static void put(std::ostream& os, unsigned long v);
    VEXIL_TEST_API static void put(std::ostream& os, long long v);
    VEXIL_TEST_API static void put(std::ostream& os, unsigned long long v);
    VEXIL_TEST_API static void put(std::ostream& os, float v);
    VEXIL_TEST_API static void put(std::ostream& os, double v);
    VEXIL_TEST_API static void put(std::ostream& os, long double v);
    VEXIL_TEST_API static void put(std::ostream& os, void const* v);
    VEXIL_TEST_API static void put(std::ostream& os, char const* v);  // the text (a null pointer is refused)
    VEXIL_TEST_API static void put_text(std::ostream& os, char const* text, std::size_t length);
};

// The elements of a non-empty range, "{ a, b }", at most max_printed_elements
// of them, each printed by print_one: the same loop for both headers.
template <typename Element, typename It, typename End, typename PrintOne>
void print_range_elements(std::ostream& os, It it, End last, PrintOne print_one) {
    stream_out::put(os, "{ ");
    std::size_t n = 0;
    for (; it != last; ++it, ++n) {
        if (n == max_printed_elements) break;
        if (n != 0) stream_out::put(os, ", ");
        // Proxies (vector<bool>) print as the value they stand for.
        Element const& e = *it;
        print_one(os, e);
    }
    if (it != last) {
        for (; it != last; ++it) ++n;
        print_range_rest(os, n);
    } else {
        stream_out::put(os, " }");
    }
}

// ---------------------------------------------------------------------------
// The entry points of the light header's macros, one per assertion.

// A message as the light header builds it: a chain of values and the printer
// of the chain; print is null for an empty message.
struct light_message {
    void const* chain;
    value_printer print;
};

// One assertion with plain types. For ct_pred the sentence is `text`; for
// ct_msg the message; otherwise the operands, as in assertion_record.
struct light_record {
    tool_level level;
    check_type kind;
    char const* file;
    std::size_t file_length;
    ::vexil::detail::uint64 line;
    char const* text;
    std::size_t text_length;
    light_message message;
    assertion_operand const* operands;
    std::size_t operand_count;
};

VEXIL_TEST_API bool report_light(bool ok, light_record const& record);

// Floating-point closeness: kind ct_close, ct_close_fraction (operands left,
// right, tolerance) or ct_small (operands value, tolerance; r unused).
VEXIL_TEST_API bool report_light_close(light_record const& record, long double l, long double r,
                                       long double tolerance);

// Bitwise equality; the operands carry the texts only.
VEXIL_TEST_API bool report_light_bitwise(light_record const& record, unsigned long long l, std::size_t lbits,
                                         unsigned long long r, std::size_t rbits);

// A predicate with arguments: text is the predicate as written, the operands
// the argument values (their texts are split from args_text, "(a, b)").
VEXIL_TEST_API bool report_light_pred_with_args(bool ok, light_record const& record, char const* args_text);

// Collections compared element by element: the light header's loop hands
// each mismatch over, then the sizes.
class VEXIL_TEST_API light_collection_check {
public:
    light_collection_check();
    ~light_collection_check();
    light_collection_check(light_collection_check const&) = delete;
    light_collection_check& operator=(light_collection_check const&) = delete;

    void mismatch(std::size_t pos, assertion_operand const& left, assertion_operand const& right);
    // exprs: the texts of the four iterators.
    bool report(std::size_t lsize, std::size_t rsize, char const* const* exprs, char const* file,
                std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl);

private:
    void* m_result;  // the assertion_result being built
    std::size_t m_count;
};

// The outcome of a throw check. With other_thrown, call it from the handler:
// the exception reported is the one being handled.
VEXIL_TEST_API bool report_light_throw(throw_check_kind kind, int outcome, char const* stmt,
                                       char const* exception_type, char const* pred, char const* file,
                                       std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl);

VEXIL_TEST_API void light_log_message(char const* file, std::size_t file_length, ::vexil::detail::uint64 line,
                                      light_message msg);
VEXIL_TEST_API void light_set_checkpoint(char const* file, std::size_t file_length, ::vexil::detail::uint64 line,
                                         light_message msg);
VEXIL_TEST_API void light_add_info(light_message msg);

// A sticky context frame for the light header's VEXIL_TEST_CONTEXT.
class VEXIL_TEST_API light_context_frame {
public:
    explicit light_context_frame(light_message msg);
    ~light_context_frame();
    light_context_frame(light_context_frame const&) = delete;
    light_context_frame& operator=(light_context_frame const&) = delete;
    explicit operator bool() const { return true; }

    int frame_id;
};

}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {
namespace decorator {
class base;
class collector_t;
}  // namespace decorator

namespace ut_detail {

// The fixture of test cases declared outside any fixture suite.
struct nil_t {};

// The initialization of a module that has none: the library's own, so that the
// library knows no test code runs in it.
VEXIL_TEST_API bool init_nothing();

// Fixtures may provide setup() and teardown(); they run around the body.
template <typename F>
inline auto fixture_setup(F& f, int) -> decltype(f.setup(), void()) {
    f.setup();
}
template <typename F>
inline void fixture_setup(F&, long) {}
template <typename F>
inline auto fixture_teardown(F& f, int) -> decltype(f.teardown(), void()) {
    f.teardown();
}
template <typename F>
inline void fixture_teardown(F&, long) {}

// Constructs the case object (and so its fixture), runs the body, destroys it:
// a failure in any of these is the test case's own.
template <typename T, typename... Args>
inline void run_test_body(Args const&... args) {
    T t;
    fixture_setup(t, 0);
    t.test_method(args...);
    fixture_teardown(t, 0);
}

// Registration with plain types, for the light header.
class VEXIL_TEST_API light_registrar {
public:
    // A test case in the current automatic suite.
    light_registrar(char const* name, std::size_t name_length, char const* file, std::size_t file_length,
                    ::vexil::detail::uint64 line, void (*body)(), decorator::collector_t& decorators);
    // Opens or reopens a suite and makes it current.
    light_registrar(char const* name, std::size_t name_length, char const* file, std::size_t file_length,
                    ::vexil::detail::uint64 line, decorator::collector_t& decorators);
    // Closes the current suite.
    explicit light_registrar(int);
};

// The decorator list when a declaration gives none.
VEXIL_TEST_API decorator::collector_t& no_decorators();

// The main of VEXIL_TEST_MAIN and VEXIL_TEST_MODULE (where an empty name
// keeps the default).
VEXIL_TEST_API int light_main(char const* module_name, bool empty_keeps_default, int argc, char* argv[]);

// A decorator the library builds: the light header's decorators hold one.
class VEXIL_TEST_API built_decorator {
public:
    enum kind : int {
        k_label,
        k_description,
        k_depends_on,
        k_timeout,
        k_expected_failures,
        k_enable_if,
        k_tolerance_fraction,
        k_tolerance_percent
    };
    built_decorator(kind k, char const* text, std::size_t length, double number);
    ~built_decorator();
    built_decorator(built_decorator const&) = delete;
    built_decorator& operator=(built_decorator const&) = delete;

    // `* label("a") * timeout(2)`: the first starts the list.
    decorator::collector_t& operator*() const;

    decorator::base* built;
};

VEXIL_TEST_API decorator::collector_t& operator*(decorator::collector_t& list, built_decorator const& d);

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
