/*
 * Turns test assertions into small inline templates that evaluate the operands at once and
 * describe them to the library as plain pointers. A check macro calls a check_ function, which
 * pairs each operand's address with a print_operand instantiation in a light_record and passes it
 * to a report_light function. Printing happens when the library calls such a pointer back:
 * print_value then picks a branch by compile-time shape traits and recurses through print_element
 * for composites. Records, operands and message chains refer to objects on the caller's stack, so
 * they hold only for the duration of the call. The declaration macros define static registrars
 * whose initialization order within a source gives the suite nesting.
 */
#ifndef VEXIL_TEST_LIGHT_HPP
#define VEXIL_TEST_LIGHT_HPP

// The light test-writing header: test cases, suites, fixtures, decorators,
// the main, and the assertion macros, at the compile cost of a few small
// headers. It includes no heavy standard header: std::ostream is declared,
// not defined, so every value is printed by the library, into a stream the
// library supplies, through a printer function this header instantiates.
// Standard composites (pairs, tuples, variants, containers) are known by
// shape, so they print once the source has their header, without this one
// including it. The macros are those of <vexil/test/unit_test.hpp>, VEXIL_TEST
// included, and give the same text; the sources of one module may use either
// header. Template and data-driven cases, the test tree, observers,
// output_test_stream and the runtime parameters need the umbrella.

#include <vexil/test/config.hpp>
#include <vexil/test/execution_aborted.hpp>
#include <vexil/test/support/preprocessor.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/core.hpp>
#include <vexil/test/tools/expression.hpp>
#include <vexil/test/tools/modifiers.hpp>

#include <typeinfo>

#if !defined(VEXIL_TEST_TEST_TOOLS_HPP)  // the umbrella came first: it has all of this

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Last resort of print_value, for a type that matches no branch. It gets only the type's identity,
// not the value.
VEXIL_TEST_API void print_unprintable(std::ostream& os, std::type_info const& ti);

namespace light {

using plain::declval;
using plain::no;
using plain::same;
using plain::strip;
using plain::void_t;
using plain::yes;

// T usually comes from deduction against a T const& parameter, which has already removed top-level
// const. That is why there is no variant here for a const pointer.
template <typename T>
struct is_pointer : no {};
template <typename T>
struct is_pointer<T*> : yes {};
template <typename T>
struct is_array : no {};
template <typename T, std::size_t N>
struct is_array<T[N]> : yes {};
// A string literal such as "abc" passed as T const& deduces T as char[4], without const, so this
// one form covers literals and char buffers alike.
template <typename T>
struct is_char_array : no {};
template <std::size_t N>
struct is_char_array<char[N]> : yes {};

// The integral and floating types the library streams for us.
template <typename T>
struct is_streamed_number {
    // The match is exact, so T must arrive without const. wchar_t and the char16_t family are not
    // listed and fall through to the later branches of the printers.
    static constexpr bool value =
        same<T, short>::value || same<T, unsigned short>::value || same<T, int>::value ||
        same<T, unsigned>::value || same<T, long>::value || same<T, unsigned long>::value ||
        same<T, long long>::value || same<T, unsigned long long>::value || same<T, float>::value ||
        same<T, double>::value || same<T, long double>::value || same<T, bool>::value || same<T, char>::value ||
        same<T, signed char>::value || same<T, unsigned char>::value;
};

// A user's operator<<: with the stream incomplete, only free functions are
// candidates, so this finds exactly what the user declared.
template <typename T, typename = void>
struct has_output_operator : no {};
// The answer for T is fixed when the trait is first instantiated. An operator<< has to be declared
// before the first check that prints T, or it is not found.
template <typename T>
struct has_output_operator<T, void_t<decltype(declval<std::ostream&>() << declval<T const&>())>> : yes {};

// A print_log_value specialization: the library's, or the user's.
template <typename T, typename = void>
struct has_printer : no {};
// sizeof needs a complete type, so a print_log_value<T> that is declared but has no definition
// counts as having no printer.
template <typename T>
struct has_printer<T, void_t<decltype(sizeof(print_log_value<T>))>> : yes {};

// std::string and std::string_view, known without their headers.
template <typename T, typename = void>
struct is_text : no {};
// Requiring size() beside traits_type keeps out the stream classes, which also have a traits_type.
// The char_type is read in the base clause, outside the detection, so a T that gets this far must
// have one.
template <typename T>
struct is_text<T, void_t<typename T::traits_type, decltype(declval<T const&>().size())>>
    : same<typename T::traits_type::char_type, char> {};
// std::wstring and std::wstring_view.
template <typename T, typename = void>
struct is_wide_text : no {};
// Only char_type separates this from is_text. A std::u16string is neither, so without an
// operator<< it is printed by print_value as a range.
template <typename T>
struct is_wide_text<T, void_t<typename T::traits_type, decltype(declval<T const&>().size())>>
    : same<typename T::traits_type::char_type, wchar_t> {};

// Shared by stream_value and print_value, both of which come here only when the enum has no
// operator<< of its own.
template <typename T>
inline void put_enum(std::ostream& os, T const& v) {
    // The unary plus promotes small underlying types to int. An enumerator of value 65 over
    // unsigned char prints as 65; without the plus it would print as the character A.
    stream_out::put(os, +static_cast<__underlying_type(T)>(v));
}

// `os << v` as a message prints it.
template <typename T>
inline void stream_value(std::ostream& os, T const& v) {
    // Unlike print_element, this leaves text unquoted, since it is the author's own message. The
    // character arrays and pointers are tested before the general pointer branch, otherwise a
    // literal would print as an address. Containers, pairs and the like have no branch here:
    // streaming one into a message compiles only if it has an operator<<.
    if constexpr (is_streamed_number<T>::value)
        stream_out::put(os, v);
    else if constexpr (is_char_array<T>::value)
        stream_out::put(os, static_cast<char const*>(v));
    else if constexpr (same<T, char const*>::value || same<T, char*>::value)
        stream_out::put(os, static_cast<char const*>(v));
    else if constexpr (is_pointer<T>::value || same<T, decltype(nullptr)>::value)
        stream_out::put(os, static_cast<void const*>(v));
    else if constexpr (is_text<T>::value)
        stream_out::put_text(os, v.data(), v.size());
    else if constexpr (__is_enum(T) && !has_output_operator<T>::value)
        put_enum(os, v);
    else
        os << v;  // a user's operator<<
}

// The composites known by shape, as the umbrella knows them.
template <typename T, typename = void>
struct is_range : no {};
// Only != between the iterators is asked for, so print_range must not use == on them. Sentinel
// types that differ from the iterator are accepted.
template <typename T>
struct is_range<T, void_t<decltype(declval<T const&>().begin() != declval<T const&>().end())>> : yes {};
// Built-in arrays have no begin() member, so they are let in here, and the array overloads of
// range_begin and range_end serve them.
template <typename T, std::size_t N>
struct is_range<T[N], void> : yes {};
template <typename T, typename = void>
struct is_smart_pointer : no {};
template <typename T>
struct is_smart_pointer<T, void_t<typename T::element_type, decltype(declval<T const&>().get()),
                                  decltype(declval<T const&>().reset())>> : yes {};
template <typename T, typename = void>
struct is_optional : no {};
// All three parts are needed: std::any, for one, has has_value() but neither a value_type nor a
// dereference.
template <typename T>
struct is_optional<T, void_t<typename T::value_type, decltype(declval<T const&>().has_value()),
                             decltype(*declval<T const&>())>> : yes {};
template <typename T, typename = void>
struct is_duration : no {};
// count() is probed without arguments, so a set or map, whose count takes a key, does not match.
template <typename T>
struct is_duration<T, void_t<typename T::rep, decltype(T::period::num), decltype(T::period::den),
                             decltype(declval<T const&>().count())>> : yes {};
template <typename T, typename = void>
struct is_variant : no {};
// Has to be asked before is_tuple, because get<0> works on a std::variant too.
template <typename T>
struct is_variant<T, void_t<decltype(declval<T const&>().index()),
                            decltype(declval<T const&>().valueless_by_exception())>> : yes {};
template <typename T, typename = void>
struct is_pair : no {};
// The data members are probed as well as the nested types. A std::pair also answers get<0>, so
// print_value tries this before is_tuple.
template <typename T>
struct is_pair<T, void_t<typename T::first_type, typename T::second_type, decltype(declval<T const&>().first),
                         decltype(declval<T const&>().second)>> : yes {};

// A tuple, without naming std::tuple: a template of types whose elements
// get<I> reaches. The get of the user's own header is found by
// argument-dependent lookup; this one only makes `get<0>(t)` parse.
template <std::size_t>
void get() = delete;
// Counts the arguments of a template that takes only types. std::vector<int> gives 2, the element
// and its allocator, so a nonzero count alone does not make a tuple; is_tuple still has to find
// get<0>. A plain class, or a template with a value parameter such as std::array, gives 0.
template <typename T>
struct type_arity {
    static constexpr std::size_t value = 0;
};
template <template <typename...> class TT, typename... A>
struct type_arity<TT<A...>> {
    static constexpr std::size_t value = sizeof...(A);
};
// Probed only with elements: the get<0> of an empty std::tuple is a hard error.
template <typename T, bool = (type_arity<T>::value != 0), typename = void>
struct is_tuple : no {};
// Matches pairs and variants as well as tuples, so it is meaningful only after those two have been
// ruled out.
template <typename T>
struct is_tuple<T, true, void_t<decltype(get<0>(declval<T const&>()))>> : yes {};
// The empty tuple: a template of no types that is a tuple given one.
template <typename T>
struct is_empty_tuple : no {};
// For std::tuple<> this asks about std::tuple<int>, which has an element to probe. An empty
// instance of some other variadic template, one without a get, comes out as no.
template <template <typename...> class TT>
struct is_empty_tuple<TT<>> : is_tuple<TT<int>> {};

// Tells the library's own print_log_value specializations from a user's by a nested marker type.
// print_element needs the difference: a user's printer is to win over quoting, the library's is
// not.
template <typename T, typename = void>
struct has_builtin_printer : no {};
template <typename T>
struct has_builtin_printer<T, void_t<typename print_log_value<T>::vexil_builtin_printer>> : yes {};

// Fallback for a range without a value_type: the type is taken from dereferencing begin(), with
// reference and const stripped so that it can be compared and used as a template argument.
template <typename T, typename = void>
struct element_of {
    using type = typename strip<decltype(*declval<T const&>().begin())>::type;
};
// Preferred when present, because a container may hand out proxies when dereferenced; value_type
// names the real element, and that is the type whose printer should run.
template <typename T>
struct element_of<T, void_t<typename T::value_type>> {
    using type = typename T::value_type;
};
template <typename T, std::size_t N>
struct element_of<T[N], void> {
    using type = T;
};

// The trailing decltype removes this overload for arrays, leaving the array one below as the only
// match.
template <typename T>
inline auto range_begin(T const& r) -> decltype(r.begin()) {
    return r.begin();
}
template <typename T>
inline auto range_end(T const& r) -> decltype(r.end()) {
    return r.end();
}
template <typename T, std::size_t N>
inline T const* range_begin(T const (&r)[N]) {
    return r;
}
// The count comes from the type, so the whole array is walked whatever it holds: int[3] gives r
// and r + 3.
template <typename T, std::size_t N>
inline T const* range_end(T const (&r)[N]) {
    return r + N;
}

// Declared ahead because print_element and print_value call each other. That mutual recursion is
// what prints nested types, for example a vector of pairs of strings.
template <typename T>
void print_value(std::ostream& os, T const& v);

// An element of a composite: strings and characters quoted.
template <typename T>
void print_element(std::ostream& os, T const& v) {
    // A named local, so it stays alive until the element, with everything nested in it, has been
    // printed.
    element_flags const keep(os);
    // A user's printer comes first, even for strings. A library printer is passed over here so
    // that text gets its quotes; any other type with a library printer still reaches it through
    // print_value. Character arrays are cut at the first zero, so a char[8] holding "ab" shows two
    // characters, not eight.
    if constexpr (has_printer<T>::value && !has_builtin_printer<T>::value)
        print_log_value<T>()(os, v);
    else if constexpr (is_text<T>::value)
        print_quoted(os, v.data(), v.size());
    else if constexpr (same<T, char const*>::value || same<T, char*>::value) {
        // Taking the length of a null pointer is undefined, so null is shown as words, without
        // quotes, which also keeps it distinct from the text "null string".
        if (v)
            print_quoted(os, v, __builtin_strlen(v));
        else
            stream_out::put(os, "null string");
    } else if constexpr (is_char_array<T>::value)
        print_quoted(os, v, __builtin_strlen(v));
    else if constexpr (same<T, char>::value)
        print_quoted(os, v);
    else if constexpr (is_wide_text<T>::value)
        print_wide_quoted(os, v.data(), v.size());
    else
        print_value(os, v);
}

// Recurses over the index at compile time, N being the element count. For a tuple of 1 and 'a', I
// = 0 prints the 1, I = 1 prints a separator and the character, and I = 2 prints nothing and ends
// the recursion.
template <std::size_t I, std::size_t N, typename T>
void print_tuple_elements(std::ostream& os, T const& t) {
    // With N = 0 nothing is instantiated, in particular no get<0>, which an empty tuple could not
    // compile.
    if constexpr (I < N) {
        if constexpr (I != 0) stream_out::put(os, ", ");
        // Unqualified on purpose: the deleted get above lets the template syntax parse, and
        // argument-dependent lookup finds the real one.
        print_element(os, get<I>(t));
        print_tuple_elements<I + 1, N>(os, t);
    }
}

// Prints an empty range itself and leaves the rest to the library's print_range_elements, which
// receives the iterators and a function for one element.
template <typename T>
void print_range(std::ostream& os, T const& range) {
    using element = typename element_of<T>::type;
    auto it = range_begin(range);
    auto const last = range_end(range);
    // Written as a negated != because that is the only comparison is_range has checked for.
    if (!(it != last)) {
        stream_out::put(os, "{}");
        return;
    }
    // A range whose elements have its own type could send print_range and print_element round
    // without end, so the type is reported instead of the contents. An empty one has already been
    // printed as {}.
    if constexpr (same<element, T>::value) {
        print_unprintable(os, typeid(T));
    } else {
        // The lambda takes the element type from element_of, not whatever the iterator returns, so
        // a proxy converts to the real value first. It captures nothing; the stream comes in as an
        // argument.
        print_range_elements<element>(os, it, last, [](std::ostream& o, element const& e) { print_element(o, e); });
    }
}

// An operand as the log shows it.
template <typename T>
void print_value(std::ostream& os, T const& v) {
    // The order of the branches is the rule. A printer specialization beats everything; an
    // operator<< beats the shape tests, so a user's container that can be streamed prints its own
    // way; variants and pairs come before tuples, because get<0> works on all three. Moving a
    // branch can silently change what existing types print.
    if constexpr (has_printer<T>::value)
        print_log_value<T>()(os, v);
    else if constexpr (is_streamed_number<T>::value)
        stream_out::put(os, v);
    else if constexpr (is_pointer<T>::value)
        stream_out::put(os, static_cast<void const*>(v));
    else if constexpr (is_smart_pointer<T>::value)
        print_address(os, static_cast<void const*>(v.get()));
    else if constexpr (is_array<T>::value)
        print_range(os, v);  // not the address the array decays to
    else if constexpr (__is_enum(T) && !has_output_operator<T>::value)
        put_enum(os, v);
    else if constexpr (is_text<T>::value)
        stream_out::put_text(os, v.data(), v.size());
    else if constexpr (is_wide_text<T>::value)
        print_wide(os, v.data(), v.size());
    else if constexpr (has_output_operator<T>::value)
        os << v;
    else if constexpr (is_duration<T>::value) {
        // The count goes back through print_value, so any printable rep works. For
        // std::chrono::milliseconds the unit call then receives 1 and 1000.
        print_value(os, v.count());
        print_duration_unit(os, static_cast<::vexil::detail::intmax>(T::period::num),
                            static_cast<::vexil::detail::intmax>(T::period::den));
    } else if constexpr (is_optional<T>::value) {
        // The contents print as an element, so an optional string holding nullopt as text appears
        // in quotes and cannot be confused with an empty optional.
        if (v.has_value())
            print_element(os, *v);
        else
            stream_out::put(os, "nullopt");
    } else if constexpr (is_variant<T>::value) {
        // Checked first because visiting a valueless variant throws std::bad_variant_access. visit
        // is found by argument-dependent lookup, so this header need not include <variant>.
        if (v.valueless_by_exception())
            stream_out::put(os, "valueless");
        else
            visit([&os](auto const& alternative) { print_element(os, alternative); }, v);
    } else if constexpr (is_range<T>::value) {
        print_range(os, v);
    } else if constexpr (is_pair<T>::value) {
        // A pair of 1 and the string a prints as (1, "a"): elements are quoted, the surrounding
        // structure is not.
        stream_out::put(os, "(");
        print_element(os, v.first);
        stream_out::put(os, ", ");
        print_element(os, v.second);
        stream_out::put(os, ")");
    } else if constexpr (is_tuple<T>::value || is_empty_tuple<T>::value) {
        stream_out::put(os, "(");
        // The arity is 0 for the empty tuple, which therefore prints as ().
        print_tuple_elements<0, type_arity<T>::value>(os, v);
        stream_out::put(os, ")");
    } else {
        // typeid here and in print_range is the reason for including <typeinfo>.
        print_unprintable(os, typeid(T));
    }
}

// Restores the type erased in an assertion_operand. T has to be the very type of the object behind
// the pointer, so the address and the printer must always be set together from the same operand.
template <typename T>
void print_operand(std::ostream& os, void const* value) {
    print_value(os, *static_cast<T const*>(value));
}

// VEXIL_TEST's printing policy (tools/expression.hpp).
struct printing {
    // What the shared expression code asks of a header that prints: a type-erased printer and
    // access to ranges. The umbrella-independent versions above supply both, arrays included.
    template <typename T>
    static value_printer printer() noexcept {
        return &print_operand<T>;
    }
    template <typename T>
    static constexpr bool is_range = light::is_range<T>::value;
    template <typename T>
    using element = typename element_of<T>::type;
    template <typename T>
    static auto begin(T const& r) {
        // Goes through range_begin instead of calling begin(), so that built-in arrays work too.
        return range_begin(r);
    }
    template <typename T>
    static auto end(T const& r) {
        return range_end(r);
    }
};

// A message: a chain of references to the values streamed, printed by the
// library when a logger takes it.
struct message_start {};
// Each << wraps the chain so far in a new node whose type records the whole message. Streaming
// "x=" and then an int gives a node of int over a node of char[3] over message_start.
template <typename Prev, typename T>
struct message_node {
    // A reference, usually to a temporary node. The chain is valid until the end of the full
    // expression that built it and must not be stored beyond that.
    Prev const& prev;
    // Not copied, so a type that can't be copied may be streamed, and the value is read at the
    // time the message is printed.
    T const& value;
};
// Starts a chain. Together with the overload for message_node it accepts only a chain on the left,
// so ordinary << expressions elsewhere are not affected.
template <typename T>
inline message_node<message_start, T> operator<<(message_start const& s, T const& v) noexcept {
    return message_node<message_start, T>{s, v};
}
// Extends a chain by one value, nesting the previous node on the left.
template <typename P, typename U, typename T>
inline message_node<message_node<P, U>, T> operator<<(message_node<P, U> const& n, T const& v) noexcept {
    return message_node<message_node<P, U>, T>{n, v};
}
// Ends the recursion: the start of a chain has nothing to print.
inline void print_chain(std::ostream&, message_start const&) {}
// The outermost node holds the last value streamed, so the earlier nodes are printed first to keep
// the order in which the message was written.
template <typename P, typename T>
inline void print_chain(std::ostream& os, message_node<P, T> const& n) {
    print_chain(os, n.prev);
    stream_value(os, n.value);
}
// The erased counterpart of print_chain. C is the full chain type and must be the one whose
// address make_message stored beside this function.
template <typename C>
void print_message(std::ostream& os, void const* chain) {
    print_chain(os, *static_cast<C const*>(chain));
}
// Stores the address of the chain, not a copy, so the result may be used only in the expression
// that holds the chain. No text is formed here.
template <typename C>
inline light_message make_message(C const& chain) noexcept {
    return light_message{&chain, &print_message<C>};
}
// An empty chain becomes a message of two nulls. Being no template, this overload wins over the
// one above for a bare message_start.
inline light_message make_message(message_start const&) noexcept { return light_message{nullptr, nullptr}; }

// The forwarders.
inline light_record record_of(tool_level tl, check_type ct, char const* file, std::size_t file_length,
                              ::vexil::detail::uint64 line) noexcept {
    // Starts with no text, no message and no operands; each check then fills in just the parts its
    // kind uses. The initializers follow the member order of light_record.
    return light_record{tl, ct, file, file_length, line, nullptr, 0, light_message{nullptr, nullptr}, nullptr, 0};
}

// What a predicate or comparison check shows and where it stands, fixed at
// compile time: one constant per check, so that the check hands its reporting
// path one pointer instead of seven arguments, and a source of many checks
// compiles each into a flag test and a short call.
struct light_site {
    // The pointers in a site are meant for string literals, which live as long as the program, as
    // the static site does.
    char const* first;  // the predicate's text, or the left operand's
    // Length without the terminating zero. The second text carries no length, so only its pointer
    // is passed on.
    std::size_t first_length;
    char const* second;  // the right operand's text
    char const* file;
    std::size_t file_length;
    ::vexil::detail::uint64 line;
    tool_level level;
    check_type kind;
};

constexpr light_site site_of(char const* first, std::size_t first_length, char const* second, char const* file,
                             std::size_t file_length, ::vexil::detail::uint64 line, tool_level level,
                             check_type kind) noexcept {
    // Being constexpr lets VEXIL_LT_SITE make the site a compile-time constant, with nothing to
    // initialize at run time.
    return light_site{first, first_length, second, file, file_length, line, level, kind};
}

// Out of line: inlined, the record's stores would repeat at every check.
__attribute__((noinline)) inline bool report_pred(bool ok, light_site const& site) {
    light_record r = record_of(site.level, site.kind, site.file, site.file_length, site.line);
    r.text = site.first;
    r.text_length = site.first_length;
    return report_light(ok, r);
}

// The double negation accepts any type that tests as a bool, including one with an explicit
// operator bool.
template <typename T>
inline bool check_pred(T const& value, light_site const& site) {
    bool const ok = !!value;
    // The shortcut is asked about only after a pass, so a failure goes through the full report
    // every time. The && order matters here.
    if (ok && take_passed_shortcut()) return true;
    return report_pred(ok, site);
}

// Has no shortcut: passing or failing, the outcome goes to the library together with the message.
template <typename T>
inline bool check_msg(T const& value, light_message msg, char const* file, std::size_t file_length,
                      ::vexil::detail::uint64 line, tool_level tl) {
    light_record r = record_of(tl, ct_msg, file, file_length, line);
    r.message = msg;
    return report_light(!!value, r);
}

// L and R can't be deduced through reported_operand, so check_binary names them. The addresses
// taken are those of the parameters l and r, and the printers are chosen by L and R. The operand
// array lives on this stack frame, which is enough because report_light is called before it ends.
template <typename L, typename R>
__attribute__((noinline)) bool report_binary(bool ok, typename reported_operand<L>::type l,
                                             typename reported_operand<R>::type r, light_site const& site) {
    assertion_operand const ops[] = {{site.first, &l, &print_operand<L>}, {site.second, &r, &print_operand<R>}};
    light_record rec = record_of(site.level, site.kind, site.file, site.file_length, site.line);
    rec.operands = ops;
    rec.operand_count = 2;
    return report_light(ok, rec);
}

// Compares first and builds a record only if the result has to be reported. The macro binds each
// operand to a reference, so an expression such as next() is evaluated once, even when its value
// is printed afterwards.
template <typename Op, typename L, typename R>
inline bool check_binary(L const& l, R const& r, light_site const& site) {
    bool const ok = Op::eval(l, r);
    if (ok && take_passed_shortcut()) return true;
    return report_binary<L, R>(ok, l, r, site);
}

// Enums are included, scoped ones too, since check_bitwise converts its operands with static_cast.
template <typename T>
struct is_integer {
    static constexpr bool value = plain::is_integral<T>::value || __is_enum(T);
};

// Does not decide the outcome itself: the library receives all three values as long double and
// does the comparison, with ct saying how to read the tolerance. The operands are still printed in
// their own types, so a float is shown as a float.
template <typename L, typename R, typename T>
inline bool check_close(L const& l, R const& r, T const& tol, char const* lexpr, char const* rexpr, char const* texpr,
                        char const* file, std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl,
                        check_type ct) {
    assertion_operand const ops[] = {
        {lexpr, &l, &print_operand<L>}, {rexpr, &r, &print_operand<R>}, {texpr, &tol, &print_operand<T>}};
    light_record rec = record_of(tl, ct, file, file_length, line);
    rec.operands = ops;
    rec.operand_count = 3;
    return report_light_close(rec, static_cast<long double>(l), static_cast<long double>(r),
                              static_cast<long double>(tol));
}

// Uses the same entry point as check_close with 0 in place of a right operand; the kind ct_small
// tells the library which test is meant.
template <typename V, typename T>
inline bool check_small(V const& v, T const& tol, char const* vexpr, char const* texpr, char const* file,
                        std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl) {
    assertion_operand const ops[] = {{vexpr, &v, &print_operand<V>}, {texpr, &tol, &print_operand<T>}};
    light_record rec = record_of(tl, ct_small, file, file_length, line);
    rec.operands = ops;
    rec.operand_count = 2;
    return report_light_close(rec, static_cast<long double>(v), 0, static_cast<long double>(tol));
}

// The operands carry only their texts. Their values travel as unsigned long long with the width in
// bits, because a negative value is sign-extended: an int of -1 becomes 64 set bits, and the 32
// passed beside it says how many belong to the operand.
template <typename L, typename R>
inline bool check_bitwise(L const& l, R const& r, char const* lexpr, char const* rexpr, char const* file,
                          std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl) {
    static_assert(is_integer<L>::value, "bitwise comparison needs integral operands");
    static_assert(is_integer<R>::value, "bitwise comparison needs integral operands");
    assertion_operand const ops[] = {{lexpr, nullptr, nullptr}, {rexpr, nullptr, nullptr}};
    light_record rec = record_of(tl, ct_bitwise_equal, file, file_length, line);
    rec.operands = ops;
    rec.operand_count = 2;
    return report_light_bitwise(rec, static_cast<unsigned long long>(l), sizeof(L) * 8,
                                static_cast<unsigned long long>(r), sizeof(R) * 8);
}

// A predicate's result counts as a bool here: the message of an
// assertion_result it may return needs the umbrella.
template <typename Pred>
struct pred_caller {
    // A reference, so the caller has to be used in the same full expression that created the
    // predicate, as VEXIL_LT_PREDICATE does.
    Pred const& pred;
    char const* pred_text;
    std::size_t pred_length;
    char const* args_text;
    char const* file;
    std::size_t file_length;
    ::vexil::detail::uint64 line;
    tool_level tl;

    // Calls the predicate once, before any record is built, with the arguments as const
    // references; a predicate that wants to modify its argument does not compile.
    template <typename... Args>
    bool operator()(Args const&... args) const {
        bool const ok = !!pred(args...);
        // The extra empty entry keeps the array legal when there are no arguments, as an array of
        // size zero is not allowed. It is not counted: two arguments make three entries and an
        // operand_count of 2.
        assertion_operand const ops[sizeof...(Args) + 1] = {{nullptr, &args, &print_operand<Args>}...,
                                                            {nullptr, nullptr, nullptr}};
        light_record rec = record_of(tl, ct_pred_with_args, file, file_length, line);
        rec.text = pred_text;
        rec.text_length = pred_length;
        rec.operands = ops;
        rec.operand_count = sizeof...(Args);
        return report_light_pred_with_args(ok, rec, args_text);
    }
};
// Exists so that the predicate's type is deduced, be it a function, a lambda or a function object.
template <typename Pred>
inline pred_caller<Pred> make_pred_caller(Pred const& p, char const* pred_text, std::size_t pred_length,
                                          char const* args_text, char const* file, std::size_t file_length,
                                          ::vexil::detail::uint64 line, tool_level tl) {
    return pred_caller<Pred>{p, pred_text, pred_length, args_text, file, file_length, line, tl};
}

// Walks both ranges in step, reporting each unequal pair, then counts what is left of the longer
// one. It needs a single pass, but each iterator is dereferenced a second time when its elements
// differ.
template <typename It1, typename It2>
inline bool check_collections(It1 b1, It1 e1, It2 b2, It2 e2, char const* const* exprs, char const* file,
                              std::size_t file_length, ::vexil::detail::uint64 line, tool_level tl) {
    light_collection_check check;
    std::size_t pos = 0;
    for (; b1 != e1 && b2 != e2; ++b1, ++b2, ++pos) {
        if (!equal_op::eval(*b1, *b2)) {
            // Binding to const references keeps a temporary returned by the iterator alive to the
            // end of this block, so the addresses handed to mismatch are valid during the call and
            // not after it.
            auto const& lv = *b1;
            auto const& rv = *b2;
            using left_t = typename strip<decltype(lv)>::type;
            using right_t = typename strip<decltype(rv)>::type;
            check.mismatch(pos, assertion_operand{nullptr, &lv, &print_operand<left_t>},
                           assertion_operand{nullptr, &rv, &print_operand<right_t>});
        }
    }
    // Both counts start at the common length. For ranges of 3 and 2 elements pos ends at 2, the
    // first loop raises lsize to 3, and rsize stays 2. At least one of the two loops does nothing.
    std::size_t lsize = pos, rsize = pos;
    for (; b1 != e1; ++b1) ++lsize;
    for (; b2 != e2; ++b2) ++rsize;
    return check.report(lsize, rsize, exprs, file, file_length, line, tl);
}

// Stands in for the predicate in the THROW macros. It accepts whatever was caught, so those checks
// never produce expected_rejected.
struct accept_any {
    template <typename E>
    bool operator()(E const&) const {
        return true;
    }
};

}  // namespace light
}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {

// The decorators, built by the library.
namespace light_decorator {

using ut_detail::built_decorator;

// Like the other decorators, this only translates its argument into a kind, a text with its
// length, and a number for built_decorator.
class label : public built_decorator {
public:
    explicit label(char const* text) : built_decorator(k_label, text, __builtin_strlen(text), 0) {}
    // Accepts std::string, std::string_view and the like without their headers. The size() test
    // removes this overload for a string literal, which then takes the char const* one and has its
    // length measured.
    template <typename S, typename = decltype(test_tools::tt_detail::light::declval<S const&>().size())>
    explicit label(S const& text) : built_decorator(k_label, text.data(), text.size(), 0) {}
};
class description : public built_decorator {
public:
    explicit description(char const* text) : built_decorator(k_description, text, __builtin_strlen(text), 0) {}
    // Text from an object with size() keeps its full length, zeros inside it included, whereas the
    // char const* form stops at the first zero.
    template <typename S, typename = decltype(test_tools::tt_detail::light::declval<S const&>().size())>
    explicit description(S const& text) : built_decorator(k_description, text.data(), text.size(), 0) {}
};
class depends_on : public built_decorator {
public:
    explicit depends_on(char const* path) : built_decorator(k_depends_on, path, __builtin_strlen(path), 0) {}
    // The same pair of overloads as for label, so a dependency path may be a literal or a string
    // object.
    template <typename S, typename = decltype(test_tools::tt_detail::light::declval<S const&>().size())>
    explicit depends_on(S const& path) : built_decorator(k_depends_on, path.data(), path.size(), 0) {}
};
class timeout : public built_decorator {
public:
    // The number travels in the slot that the text decorators leave at 0; there is no text, hence
    // the null pointer and zero length.
    explicit timeout(::vexil::detail::uint32 seconds) : built_decorator(k_timeout, nullptr, 0, seconds) {}
};
class expected_failures : public built_decorator {
public:
    // The common number slot is a double, which holds whole numbers exactly up to 2 to the power
    // 53.
    explicit expected_failures(::vexil::detail::uint64 n)
        : built_decorator(k_expected_failures, nullptr, 0, static_cast<double>(n)) {}
};
template <bool condition>
class enable_if : public built_decorator {
public:
    // The condition is settled at compile time and passed as 1 or 0. A condition known only at run
    // time can't be used.
    enable_if() : built_decorator(k_enable_if, nullptr, 0, condition ? 1 : 0) {}
};
using enabled = enable_if<true>;
using disabled = enable_if<false>;
class tolerance : public built_decorator {
public:
    // A plain number is a fraction: 0.01 here means the same as one percent given through
    // percent_t.
    explicit tolerance(double fraction) : built_decorator(k_tolerance_fraction, nullptr, 0, fraction) {}
    // The value is not divided by 100 here; the separate kind tells the library that it is in
    // percent.
    explicit tolerance(test_tools::percent_t p) : built_decorator(k_tolerance_percent, nullptr, 0, p.value) {}
};

}  // namespace light_decorator

// The umbrella, included later in the same source, keeps these names.
#define VEXIL_TEST_LIGHT_DECORATORS
using light_decorator::depends_on;
using light_decorator::description;
using light_decorator::disabled;
using light_decorator::enable_if;
using light_decorator::enabled;
using light_decorator::expected_failures;
using light_decorator::label;
using light_decorator::timeout;
using light_decorator::tolerance;

}  // namespace unit_test
}  // namespace vexil

// Test cases outside any fixture suite use no fixture.
using vexil_auto_test_case_fixture = ::vexil::unit_test::ut_detail::nil_t;

// ---------------------------------------------------------------------------
// Macros (the umbrella undefines them when it follows in the same source)

#define VEXIL_LT_NS ::vexil::test_tools::tt_detail::light
// Level, kind and operator names are pasted after this prefix, which is why the public macros can
// pass a bare tl_check or equal_op.
#define VEXIL_LT_TL ::vexil::test_tools::tt_detail
// Expands to three arguments, file, file length and line, so it fits only where a parameter list
// has these three in a row. The - 1 drops the terminating zero.
#define VEXIL_LT_WHERE __FILE__, sizeof(__FILE__) - 1, static_cast<::vexil::detail::uint64>(__LINE__)
// M is left without parentheses so that "a" << b continues the chain from message_start. An
// operator that binds more loosely than <<, such as ?: or ==, therefore needs its own parentheses
// inside a message.
#define VEXIL_LT_MSG(M) VEXIL_LT_NS::make_message(VEXIL_LT_NS::message_start{} << M)
// VEXIL_TEST and VEXIL_IS_DEFINED are in tools/expression.hpp; values print here.
#define VEXIL_TT_EXPR_PRINTING VEXIL_LT_NS::printing

// A check's site is a constant of its own block, built by a call so that the
// expansion has no comma outside parentheses (a check may stand in another
// check's operand, which passes through macros). A check inside another's
// operand declares its own under the same name: the warnings of shadowing
// are silenced for that declaration alone.
#if defined(__clang__)
#define VEXIL_LT_SHADOW_OFF _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wshadow-all\"")
// Undoes exactly one push, so it must follow each VEXIL_LT_SHADOW_OFF or the warning settings leak
// into the user's code.
#define VEXIL_LT_SHADOW_ON _Pragma("clang diagnostic pop")
#elif defined(__GNUC__)
// GCC has separate switches for the local forms of the shadowing warning, so each is turned off by
// name.
#define VEXIL_LT_SHADOW_OFF                                                                        \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wshadow\"")                   \
        _Pragma("GCC diagnostic ignored \"-Wshadow=local\"")                                      \
            _Pragma("GCC diagnostic ignored \"-Wshadow=compatible-local\"")
#define VEXIL_LT_SHADOW_ON _Pragma("GCC diagnostic pop")
#else
#define VEXIL_LT_SHADOW_OFF
#define VEXIL_LT_SHADOW_ON
#endif
// FIRST has to be a string literal, not a pointer, because its length is taken with sizeof. The
// constant is static, so the reference passed to the reporting path outlives the block.
#define VEXIL_LT_SITE(FIRST, SECOND, TL, CT)                                                         \
    VEXIL_LT_SHADOW_OFF static constexpr VEXIL_LT_NS::light_site vexil_lt_site = VEXIL_LT_NS::site_of( \
        FIRST, sizeof(FIRST) - 1, SECOND, VEXIL_LT_WHERE, VEXIL_LT_TL::TL, VEXIL_LT_TL::CT);          \
    VEXIL_LT_SHADOW_ON

// The do and while wrapper makes the check one statement, usable in an unbraced if with an else.
// The text comes in separately because P has already been macro-expanded by the time it arrives
// here; only the public macro can still stringize it as written.
#define VEXIL_LT_PRED(P, P_TEXT, TL)                                                                 \
    do {                                                                                             \
        VEXIL_LT_SITE(P_TEXT, "", TL, ct_pred)                                                       \
        VEXIL_LT_NS::check_pred((P), vexil_lt_site);                                                 \
    } while (false)

// The operands inside M are evaluated even when the check passes, as the chain is built before the
// call. Turning them into text is left to the callback.
#define VEXIL_LT_CHECK_MSG(P, M, TL)                                                                 \
    do {                                                                                             \
        VEXIL_LT_NS::check_msg((P), VEXIL_LT_MSG(M), VEXIL_LT_WHERE, VEXIL_LT_TL::TL);               \
    } while (false)

// L and R each appear once outside their texts, so side effects in an operand happen once.
#define VEXIL_LT_BINARY(L, R, L_TEXT, R_TEXT, TL, CT, OP)                                            \
    do {                                                                                             \
        VEXIL_LT_SITE(L_TEXT, R_TEXT, TL, CT)                                                        \
        VEXIL_LT_NS::check_binary<VEXIL_LT_TL::OP>((L), (R), vexil_lt_site);                         \
    } while (false)

// A statement that throws something else is reported from the handler, where
// the library can still see the exception.
#define VEXIL_LT_THROW(S, E, PRED, S_TEXT, E_TEXT, PRED_TEXT, KIND, TL)                              \
    do {                                                                                             \
        int vexil_lt_outcome = VEXIL_LT_TL::nothing_thrown;                                          \
        try {                                                                                        \
            S;                                                                                       \
        } catch (E const& vexil_lt_ex) {                                                             \
            vexil_lt_outcome =                                                                       \
                (PRED)(vexil_lt_ex) ? VEXIL_LT_TL::expected_thrown : VEXIL_LT_TL::expected_rejected; \
        } catch (::vexil::execution_aborted const&) {                                                \
            throw;                                                                                   \
        } catch (...) {                                                                              \
            vexil_lt_outcome = VEXIL_LT_TL::other_thrown;                                            \
            VEXIL_LT_TL::report_light_throw(VEXIL_LT_TL::KIND, vexil_lt_outcome, S_TEXT, E_TEXT,     \
                                            PRED_TEXT, VEXIL_LT_WHERE, VEXIL_LT_TL::TL);             \
        }                                                                                            \
        if (vexil_lt_outcome != VEXIL_LT_TL::other_thrown)                                           \
            VEXIL_LT_TL::report_light_throw(VEXIL_LT_TL::KIND, vexil_lt_outcome, S_TEXT, E_TEXT,     \
                                            PRED_TEXT, VEXIL_LT_WHERE, VEXIL_LT_TL::TL);             \
    } while (false)

// execution_aborted is rethrown ahead of the catch-all, so that an aborted test is not mistaken
// for the statement throwing. The success report stands after the try block: if it threw from
// inside, these handlers would catch it and report the statement as having thrown.
#define VEXIL_LT_NO_THROW(S, S_TEXT, TL)                                                             \
    do {                                                                                             \
        bool vexil_lt_threw = false;                                                                 \
        try {                                                                                        \
            S;                                                                                       \
        } catch (::vexil::execution_aborted const&) {                                                \
            throw;                                                                                   \
        } catch (...) {                                                                              \
            vexil_lt_threw = true;                                                                   \
            VEXIL_LT_TL::report_light_throw(VEXIL_LT_TL::tck_no_throw, VEXIL_LT_TL::other_thrown,    \
                                            S_TEXT, "", "", VEXIL_LT_WHERE, VEXIL_LT_TL::TL);        \
        }                                                                                            \
        if (!vexil_lt_threw)                                                                         \
            VEXIL_LT_TL::report_light_throw(VEXIL_LT_TL::tck_no_throw, VEXIL_LT_TL::nothing_thrown,  \
                                            S_TEXT, "", "", VEXIL_LT_WHERE, VEXIL_LT_TL::TL);        \
    } while (false)

// Predicates
#define VEXIL_WARN(P) VEXIL_LT_PRED(P, #P, tl_warn)
// The families that follow come in the same three levels: tl_warn for WARN, tl_check for CHECK and
// tl_critical for REQUIRE. The condition itself is evaluated the same way in all of them.
#define VEXIL_CHECK(P) VEXIL_LT_PRED(P, #P, tl_check)
#define VEXIL_REQUIRE(P) VEXIL_LT_PRED(P, #P, tl_critical)
#define VEXIL_WARN_MESSAGE(P, M) VEXIL_LT_CHECK_MSG(P, M, tl_warn)
#define VEXIL_CHECK_MESSAGE(P, M) VEXIL_LT_CHECK_MSG(P, M, tl_check)
#define VEXIL_REQUIRE_MESSAGE(P, M) VEXIL_LT_CHECK_MSG(P, M, tl_critical)
// A check on a constant false, so it counts as a failed assertion that carries M, at the ordinary
// level; VEXIL_FAIL is the same at the critical level.
#define VEXIL_ERROR(M) VEXIL_LT_CHECK_MSG(false, M, tl_check)
#define VEXIL_FAIL(M) VEXIL_LT_CHECK_MSG(false, M, tl_critical)

// Comparisons
#define VEXIL_WARN_EQUAL(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_equal, equal_op)
// #L is applied here so that the log shows the operand as written: with N defined as 3,
// VEXIL_CHECK_EQUAL(N, x) is reported with N, not 3.
#define VEXIL_CHECK_EQUAL(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_equal, equal_op)
#define VEXIL_REQUIRE_EQUAL(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_equal, equal_op)
// The kind and the operator are passed separately and must agree, since the first labels the
// report and the second decides the result. The same goes for the comparisons below.
#define VEXIL_WARN_NE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_ne, ne_op)
#define VEXIL_CHECK_NE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_ne, ne_op)
#define VEXIL_REQUIRE_NE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_ne, ne_op)
#define VEXIL_WARN_LT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_lt, lt_op)
#define VEXIL_CHECK_LT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_lt, lt_op)
#define VEXIL_REQUIRE_LT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_lt, lt_op)
#define VEXIL_WARN_LE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_le, le_op)
#define VEXIL_CHECK_LE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_le, le_op)
#define VEXIL_REQUIRE_LE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_le, le_op)
#define VEXIL_WARN_GT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_gt, gt_op)
#define VEXIL_CHECK_GT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_gt, gt_op)
#define VEXIL_REQUIRE_GT(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_gt, gt_op)
#define VEXIL_WARN_GE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_warn, ct_ge, ge_op)
#define VEXIL_CHECK_GE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_check, ct_ge, ge_op)
#define VEXIL_REQUIRE_GE(L, R) VEXIL_LT_BINARY(L, R, #L, #R, tl_critical, ct_ge, ge_op)

// Shared by the percent and the fraction forms, which differ only in CT. The place is passed as
// arguments, as these checks have no static site.
#define VEXIL_LT_CLOSE(L, R, T, L_TEXT, R_TEXT, T_TEXT, TL, CT)                                      \
    do {                                                                                             \
        VEXIL_LT_NS::check_close((L), (R), (T), L_TEXT, R_TEXT, T_TEXT, VEXIL_LT_WHERE, VEXIL_LT_TL::TL, \
                                 VEXIL_LT_TL::CT);                                                   \
    } while (false)
#define VEXIL_LT_SMALL(V, T, V_TEXT, T_TEXT, TL)                                                     \
    do {                                                                                             \
        VEXIL_LT_NS::check_small((V), (T), V_TEXT, T_TEXT, VEXIL_LT_WHERE, VEXIL_LT_TL::TL);         \
    } while (false)
// The static assertions in check_bitwise reject floating operands at compile time.
#define VEXIL_LT_BITWISE(L, R, L_TEXT, R_TEXT, TL)                                                   \
    do {                                                                                             \
        VEXIL_LT_NS::check_bitwise((L), (R), L_TEXT, R_TEXT, VEXIL_LT_WHERE, VEXIL_LT_TL::TL);       \
    } while (false)
// ARGS_TEXT is the parenthesized argument list as written; the library splits it.
#define VEXIL_LT_PREDICATE(P, ARGS, P_TEXT, ARGS_TEXT, TL)                                           \
    do {                                                                                             \
        VEXIL_LT_NS::make_pred_caller((P), P_TEXT, sizeof(P_TEXT) - 1, ARGS_TEXT, VEXIL_LT_WHERE,    \
                                      VEXIL_LT_TL::TL)(VEXIL_PP_UNPAREN ARGS);                       \
    } while (false)

// The four texts go in the order first begin, first end, second begin, second end, matching the
// iterators. The array lives until the end of the block, past the call that reads it.
#define VEXIL_LT_COLLECTIONS(B1, E1, B2, E2, B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT, TL)                  \
    do {                                                                                             \
        char const* const vexil_lt_exprs[] = {B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT};                    \
        VEXIL_LT_NS::check_collections((B1), (E1), (B2), (E2), vexil_lt_exprs, VEXIL_LT_WHERE,       \
                                       VEXIL_LT_TL::TL);                                             \
    } while (false)

// Floating point: CLOSE takes a tolerance in percent, CLOSE_FRACTION a fraction, SMALL an absolute bound
#define VEXIL_WARN_CLOSE(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close)
#define VEXIL_CHECK_CLOSE(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close)
#define VEXIL_REQUIRE_CLOSE(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close)
// The tolerance is handed on unscaled, so 1 here allows as much as 100 would with
// VEXIL_WARN_CLOSE.
#define VEXIL_WARN_CLOSE_FRACTION(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close_fraction)
#define VEXIL_CHECK_CLOSE_FRACTION(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close_fraction)
#define VEXIL_REQUIRE_CLOSE_FRACTION(L, R, T) VEXIL_LT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close_fraction)
#define VEXIL_WARN_SMALL(V, T) VEXIL_LT_SMALL(V, T, #V, #T, tl_warn)
#define VEXIL_CHECK_SMALL(V, T) VEXIL_LT_SMALL(V, T, #V, #T, tl_check)
#define VEXIL_REQUIRE_SMALL(V, T) VEXIL_LT_SMALL(V, T, #V, #T, tl_critical)

// Predicates with arguments: VEXIL_CHECK_PREDICATE(is_even, (x)); bit patterns
#define VEXIL_WARN_PREDICATE(P, ARGS) VEXIL_LT_PREDICATE(P, ARGS, #P, #ARGS, tl_warn)
// ARGS must keep its own parentheses, which hold several arguments together as one macro argument.
// In VEXIL_CHECK_PREDICATE(divides, (2, x)) the call receives 2 and x, while the text stays "(2,
// x)".
#define VEXIL_CHECK_PREDICATE(P, ARGS) VEXIL_LT_PREDICATE(P, ARGS, #P, #ARGS, tl_check)
#define VEXIL_REQUIRE_PREDICATE(P, ARGS) VEXIL_LT_PREDICATE(P, ARGS, #P, #ARGS, tl_critical)
#define VEXIL_WARN_BITWISE_EQUAL(L, R) VEXIL_LT_BITWISE(L, R, #L, #R, tl_warn)
#define VEXIL_CHECK_BITWISE_EQUAL(L, R) VEXIL_LT_BITWISE(L, R, #L, #R, tl_check)
#define VEXIL_REQUIRE_BITWISE_EQUAL(L, R) VEXIL_LT_BITWISE(L, R, #L, #R, tl_critical)
#define VEXIL_WARN_EQUAL_COLLECTIONS(B1, E1, B2, E2) \
    VEXIL_LT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_warn)
// The iterators are taken by value, so variables passed as B1 or B2 are not advanced by the check.
#define VEXIL_CHECK_EQUAL_COLLECTIONS(B1, E1, B2, E2) \
    VEXIL_LT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_check)
#define VEXIL_REQUIRE_EQUAL_COLLECTIONS(B1, E1, B2, E2) \
    VEXIL_LT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_critical)

// Exceptions
#define VEXIL_WARN_THROW(S, E) VEXIL_LT_THROW(S, E, VEXIL_LT_NS::accept_any{}, #S, #E, "", tck_throw, tl_warn)
// Passes for E and for classes derived from it, since the handler catches by const reference. The
// empty predicate text goes with accept_any.
#define VEXIL_CHECK_THROW(S, E) VEXIL_LT_THROW(S, E, VEXIL_LT_NS::accept_any{}, #S, #E, "", tck_throw, tl_check)
#define VEXIL_REQUIRE_THROW(S, E) \
    VEXIL_LT_THROW(S, E, VEXIL_LT_NS::accept_any{}, #S, #E, "", tck_throw, tl_critical)
#define VEXIL_WARN_EXCEPTION(S, E, P) VEXIL_LT_THROW(S, E, P, #S, #E, #P, tck_exception, tl_warn)
// P is called with the caught exception as E const&. If it returns false, the outcome is
// expected_rejected, which is kept apart from a different exception and from none at all.
#define VEXIL_CHECK_EXCEPTION(S, E, P) VEXIL_LT_THROW(S, E, P, #S, #E, #P, tck_exception, tl_check)
#define VEXIL_REQUIRE_EXCEPTION(S, E, P) VEXIL_LT_THROW(S, E, P, #S, #E, #P, tck_exception, tl_critical)
#define VEXIL_WARN_NO_THROW(S) VEXIL_LT_NO_THROW(S, #S, tl_warn)
#define VEXIL_CHECK_NO_THROW(S) VEXIL_LT_NO_THROW(S, #S, tl_check)
#define VEXIL_REQUIRE_NO_THROW(S) VEXIL_LT_NO_THROW(S, #S, tl_critical)

// Messages, checkpoints, context
#define VEXIL_TEST_MESSAGE(M)                                                 \
    do {                                                                      \
        VEXIL_LT_TL::light_log_message(VEXIL_LT_WHERE, VEXIL_LT_MSG(M));      \
    } while (false)
// Takes a streamed message just like VEXIL_TEST_MESSAGE; the operands are evaluated each time the
// line is reached.
#define VEXIL_TEST_CHECKPOINT(M)                                              \
    do {                                                                      \
        VEXIL_LT_TL::light_set_checkpoint(VEXIL_LT_WHERE, VEXIL_LT_MSG(M));   \
    } while (false)
// Records only the place: the two null pointers are the same empty message that make_message gives
// for a chain without values.
#define VEXIL_TEST_PASSPOINT()                                                                      \
    do {                                                                                            \
        VEXIL_LT_TL::light_set_checkpoint(VEXIL_LT_WHERE, ::vexil::test_tools::tt_detail::light_message{ \
                                                              nullptr, nullptr});                   \
    } while (false)
// Used as a prefix to a statement or block. The frame is a temporary bound to a reference declared
// in the condition, so it lives until the controlled statement ends, however that is left; it must
// convert to true for the body to run. The message chain is gone once the condition has been
// evaluated. The line number in the name keeps nested contexts distinct.
#define VEXIL_TEST_CONTEXT(M)                                                                      \
    if (VEXIL_LT_TL::light_context_frame const& VEXIL_PP_CAT(vexil_lt_context_frame_, __LINE__) =  \
            VEXIL_LT_TL::light_context_frame(VEXIL_LT_MSG(M)))
#define VEXIL_TEST_INFO(M)                           \
    do {                                             \
        VEXIL_LT_TL::light_add_info(VEXIL_LT_MSG(M)); \
    } while (false)

// ---------------------------------------------------------------------------
// Declarations

#define VEXIL_LT_UT ::vexil::unit_test::ut_detail

// The braces written after the macro become the body of test_method. Since the test is a struct
// derived from F, that body can use the fixture's public and protected members by name. The static
// registrar hands the invoker to the library during static initialization, before main runs, and
// the decorators expression is evaluated then too. Two tests of one name in the same namespace do
// not compile.
#define VEXIL_LT_CASE_IMPL(test_name, F, decorators)                                                   \
    struct test_name : public F {                                                                      \
        void test_method();                                                                            \
    };                                                                                                 \
    static void VEXIL_PP_CAT(test_name, _vexil_invoker)() { VEXIL_LT_UT::run_test_body<test_name>(); } \
    static VEXIL_LT_UT::light_registrar VEXIL_PP_CAT(test_name, _vexil_registrar)(                     \
        #test_name, sizeof(#test_name) - 1, VEXIL_LT_WHERE, &VEXIL_PP_CAT(test_name, _vexil_invoker),  \
        decorators);                                                                                   \
    void test_name::test_method()

// Picks an implementation by the number of arguments: VEXIL_TEST_CASE(a) becomes
// VEXIL_LT_CASE_1(a), and with a decorator it becomes VEXIL_LT_CASE_2. Any other count names a
// macro that does not exist and fails to compile.
#define VEXIL_TEST_CASE(...) VEXIL_PP_CAT(VEXIL_LT_CASE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
// The fixture alias is looked up where the test stands, so the innermost enclosing fixture suite
// decides it and the global alias applies outside of them.
#define VEXIL_LT_CASE_1(test_name) \
    VEXIL_LT_CASE_IMPL(test_name, vexil_auto_test_case_fixture, VEXIL_LT_UT::no_decorators())
#define VEXIL_LT_CASE_2(test_name, decorators) VEXIL_LT_CASE_IMPL(test_name, vexil_auto_test_case_fixture, decorators)

// A fixture given here replaces the suite's own fixture for this test; it is not combined with it.
#define VEXIL_FIXTURE_TEST_CASE(...) VEXIL_PP_CAT(VEXIL_LT_FIXTURE_CASE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
#define VEXIL_LT_FIXTURE_CASE_2(test_name, F) VEXIL_LT_CASE_IMPL(test_name, F, VEXIL_LT_UT::no_decorators())
#define VEXIL_LT_FIXTURE_CASE_3(test_name, F, decorators) VEXIL_LT_CASE_IMPL(test_name, F, decorators)

// Opens a namespace and leaves it open for VEXIL_TEST_SUITE_END to close. Statics of one source
// are initialized in the order written, so this registrar runs before those of the tests inside.
// The line number in its name allows the same suite to be opened again further down in the source.
#define VEXIL_LT_SUITE_IMPL(suite_name, decorators)                                              \
    namespace suite_name {                                                                       \
    static VEXIL_LT_UT::light_registrar VEXIL_PP_CAT(vexil_suite_registrar_, __LINE__)(          \
        #suite_name, sizeof(#suite_name) - 1, VEXIL_LT_WHERE, decorators);

// Chosen by argument count in the same way as the test cases: a name alone, or a name and
// decorators.
#define VEXIL_TEST_SUITE(...) VEXIL_PP_CAT(VEXIL_LT_SUITE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
#define VEXIL_LT_SUITE_1(suite_name) VEXIL_LT_SUITE_IMPL(suite_name, VEXIL_LT_UT::no_decorators())
#define VEXIL_LT_SUITE_2(suite_name, decorators) VEXIL_LT_SUITE_IMPL(suite_name, decorators)

#define VEXIL_FIXTURE_TEST_SUITE(...) \
    VEXIL_PP_CAT(VEXIL_LT_FIXTURE_SUITE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
// The alias inside the suite's namespace hides the global one, which is how plain test cases, and
// suites nested within, pick up F. Opening the same suite again in one source with a different F
// is a conflicting redefinition and does not compile.
#define VEXIL_LT_FIXTURE_SUITE_2(suite_name, F) \
    VEXIL_LT_SUITE_IMPL(suite_name, VEXIL_LT_UT::no_decorators()) using vexil_auto_test_case_fixture = F;
#define VEXIL_LT_FIXTURE_SUITE_3(suite_name, F, decorators) \
    VEXIL_LT_SUITE_IMPL(suite_name, decorators) using vexil_auto_test_case_fixture = F;

// The registrar's other constructor marks the end of a suite. It has to come before the closing
// brace and after every test of the suite, because initialization order is what tells the library
// which tests lie in between.
#define VEXIL_TEST_SUITE_END()                                                                  \
    static VEXIL_LT_UT::light_registrar VEXIL_PP_CAT(vexil_suite_end_registrar_, __LINE__)(1);  \
    }

// Defines main; the master suite takes the given name.
#define VEXIL_TEST_MAIN(module_name) \
    int main(int argc, char* argv[]) { return VEXIL_LT_UT::light_main(module_name, false, argc, argv); }

#endif  // !VEXIL_TEST_TEST_TOOLS_HPP
#endif  // VEXIL_TEST_LIGHT_HPP

// `#define VEXIL_TEST_MODULE name` before this header gives the module its
// main here, as with the umbrella.
#if defined(VEXIL_TEST_MODULE) && !defined(VEXIL_TEST_UNIT_TEST_MAIN_DEFINED)
#define VEXIL_TEST_UNIT_TEST_MAIN_DEFINED
// Stands outside the include guard, so it also takes effect when VEXIL_TEST_MODULE is defined
// between two inclusions; the marker macro keeps it to one main per source. Define the module in
// one source of the program only, since a second main would not link.
int main(int argc, char* argv[]) {
    // Passes true where VEXIL_TEST_MAIN passes false, and the module name as text made from the
    // macro, whereas VEXIL_TEST_MAIN hands on its argument unchanged and so needs a string there.
    return ::vexil::unit_test::ut_detail::light_main(VEXIL_PP_STRINGIZE(VEXIL_TEST_MODULE), true, argc, argv);
}
#endif
