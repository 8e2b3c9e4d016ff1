#ifndef VEXIL_TEST_TOOLS_PRINTERS_HPP
#define VEXIL_TEST_TOOLS_PRINTERS_HPP

// How values appear in the log. Specialize print_log_value<T> to change how
// T is printed, or give T an operator<<; VEXIL_TEST_DONT_PRINT_LOG_VALUE(T)
// opts it out. Standard containers and vocabulary types print as composites:
// { 1, 2, 3 }, (1, "a"), nullopt, 5ms. lazy_value defers the printing until a
// logger takes the entry.

#include <vexil/test/config.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/tools/core.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vexil {
namespace test_tools {
namespace tt_detail {

template <typename T, typename = void>
struct has_output_operator : std::false_type {};
template <typename T>
struct has_output_operator<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T const&>())>>
    : std::true_type {};

// The demangled name of a type, with the standard strings' names shortened.
VEXIL_TEST_API std::string readable_type_name(std::type_info const& ti);
VEXIL_TEST_API void print_unprintable(std::ostream& os, std::type_info const& ti);



// ---------------------------------------------------------------------------
// What kind of value a type without a printer of its own is. Only the types
// the standard vocabulary defines are recognised by name; the others by shape,
// and only when they have no operator<<: a user's operator<< always wins.

namespace printer_traits {

// Lets `get<I>(t)` find std::get (and a user's get) by argument-dependent lookup.
template <std::size_t>
void get() = delete;

template <typename T>
struct is_std_smart_pointer : std::false_type {};
template <typename T, typename D>
struct is_std_smart_pointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct is_std_smart_pointer<std::shared_ptr<T>> : std::true_type {};

using std::begin;
using std::end;

template <typename T, typename = void>
struct is_range : std::false_type {};
template <typename T>
struct is_range<T, std::void_t<decltype(begin(std::declval<T const&>()) != end(std::declval<T const&>()))>>
    : std::true_type {};

template <typename T, typename = void>
struct is_tuple_like : std::false_type {};
template <typename T>
struct is_tuple_like<T, std::void_t<decltype(std::tuple_size<T>::value)>> : std::true_type {};

template <typename T, typename = void>
struct is_optional_like : std::false_type {};
template <typename T>
struct is_optional_like<T, std::void_t<typename T::value_type, decltype(std::declval<T const&>().has_value()),
                                       decltype(*std::declval<T const&>())>> : std::true_type {};

template <typename T, typename = void>
struct is_variant_like : std::false_type {};
template <typename T>
struct is_variant_like<T, std::void_t<decltype(std::declval<T const&>().index()),
                                      decltype(std::declval<T const&>().valueless_by_exception())>>
    : std::true_type {};

template <typename T, typename = void>
struct is_duration_like : std::false_type {};
template <typename T>
struct is_duration_like<T, std::void_t<typename T::rep, decltype(T::period::num), decltype(T::period::den),
                                       decltype(std::declval<T const&>().count())>> : std::true_type {};

template <typename T>
struct is_narrow_string
    : std::integral_constant<bool, std::is_same<T, std::string>::value || std::is_same<T, std::string_view>::value> {
};

template <typename T>
struct is_wide_string : std::integral_constant<bool, std::is_same<T, std::wstring>::value ||
                                                         std::is_same<T, std::wstring_view>::value> {};

// The element type as the range names it (vector<bool> yields bool, not its
// proxy); otherwise what dereferencing gives, arrays kept as arrays.
template <typename T, typename = void>
struct element_of {
    using type = typename std::remove_cv<
        typename std::remove_reference<decltype(*begin(std::declval<T const&>()))>::type>::type;
};
template <typename T>
struct element_of<T, std::void_t<typename T::value_type>> {
    using type = typename T::value_type;
};
template <typename T>
using element_t = typename element_of<T>::type;

}  // namespace printer_traits

// An element of a composite: strings and characters quoted, so that element
// boundaries stay visible; everything else as it prints on its own.
template <typename T>
void print_element(std::ostream& os, T const& v);

// Whether T prints through the library's own printer, not a user's
// specialization: only then are strings and characters quoted by us.
template <typename T, typename = void>
struct has_builtin_printer : std::false_type {};
template <typename T>
struct has_builtin_printer<T, std::void_t<typename print_log_value<T>::vexil_builtin_printer>> : std::true_type {};

template <typename T>
void print_element_as_is(std::ostream& os, T const& v) {
    if constexpr (!has_builtin_printer<T>::value)
        print_log_value<T>()(os, v);
    else if constexpr (printer_traits::is_narrow_string<T>::value)
        print_quoted(os, v.data(), v.size());
    else if constexpr (std::is_same<T, char const*>::value || std::is_same<T, char*>::value) {
        if (v)
            print_quoted(os, v, std::char_traits<char>::length(v));
        else
            os << "null string";
    } else if constexpr (std::is_array<T>::value && std::is_same<typename std::remove_extent<T>::type, char>::value)
        print_quoted(os, v, std::char_traits<char>::length(v));
    else if constexpr (std::is_same<T, char>::value)
        print_quoted(os, v);
    else if constexpr (printer_traits::is_wide_string<T>::value)
        print_wide_quoted(os, v.data(), v.size());
    else
        print_log_value<T>()(os, v);
}

// The char printers leave hex on the stream: the next element must not inherit it.
template <typename T>
void print_element(std::ostream& os, T const& v) {
    std::ios_base::fmtflags const flags = os.flags();
    print_element_as_is(os, v);
    os.flags(flags);
}


template <typename T>
void print_range(std::ostream& os, T const& range) {
    using printer_traits::begin;
    using printer_traits::end;
    using element = printer_traits::element_t<T>;
    auto it = begin(range);
    auto const last = end(range);
    if (!(it != last)) {
        os << "{}";
        return;
    }
    if constexpr (std::is_same<element, T>::value) {
        // A range of itself (one-element views of a path-like type) would never end.
        print_unprintable(os, typeid(T));
    } else {
        print_range_elements<element>(os, it, last, [](std::ostream& o, element const& e) { print_element(o, e); });
    }
}

template <typename T, std::size_t... I>
void print_tuple(std::ostream& os, T const& t, std::index_sequence<I...>) {
    using printer_traits::get;
    os << '(';
    ((os << (I == 0 ? "" : ", "), print_element(os, get<I>(t))), ...);
    os << ')';
}

template <typename T>
void print_composite(std::ostream& os, T const& t) {
    if constexpr (printer_traits::is_duration_like<T>::value) {
        print_log_value<typename T::rep>()(os, t.count());
        print_duration_unit(os, static_cast<std::intmax_t>(T::period::num), static_cast<std::intmax_t>(T::period::den));
    } else if constexpr (printer_traits::is_optional_like<T>::value) {
        if (t.has_value())
            print_element(os, *t);
        else
            os << "nullopt";
    } else if constexpr (printer_traits::is_variant_like<T>::value) {
        if (t.valueless_by_exception())
            os << "valueless";
        else
            visit([&os](auto const& v) { print_element(os, v); }, t);
    } else if constexpr (printer_traits::is_range<T>::value) {
        print_range(os, t);
    } else if constexpr (printer_traits::is_tuple_like<T>::value) {
        print_tuple(os, t, std::make_index_sequence<std::tuple_size<T>::value>());
    } else {
        print_unprintable(os, typeid(T));
    }
}

template <typename T>
struct print_log_value {
    using vexil_builtin_printer = void;
    void operator()(std::ostream& os, T const& t) const {
        if constexpr (printer_traits::is_std_smart_pointer<T>::value) {
            print_address(os, static_cast<void const*>(t.get()));
        } else if constexpr (std::is_array<T>::value) {
            print_range(os, t);  // not the address the array decays to
        } else if constexpr (printer_traits::is_wide_string<T>::value) {
            print_wide(os, t.data(), t.size());
        } else if constexpr (std::is_enum<T>::value && !has_output_operator<T>::value) {
            os << +static_cast<typename std::underlying_type<T>::type>(t);
        } else if constexpr (has_output_operator<T>::value) {
            os << t;
        } else {
            print_composite(os, t);
        }
    }
};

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

// The printer of an assertion operand of type T (a value_printer).
template <typename T>
void print_operand(std::ostream& os, void const* value) {
    print_log_value<T>()(os, *static_cast<T const*>(value));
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

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

// Opts a type out of printing: its values appear as "<unprintable value of
// type ...>" even when it has an operator<< or looks like a range. Used at
// global scope, like a specialization of print_log_value.
#define VEXIL_TEST_DONT_PRINT_LOG_VALUE(...)                                                      \
    namespace vexil {                                                                             \
    namespace test_tools {                                                                        \
    namespace tt_detail {                                                                         \
    template <>                                                                                   \
    struct print_log_value<__VA_ARGS__> {                                                         \
        void operator()(std::ostream& os, __VA_ARGS__ const&) const {                             \
            print_unprintable(os, typeid(__VA_ARGS__));                                           \
        }                                                                                         \
    };                                                                                            \
    }                                                                                             \
    }                                                                                             \
    }

#endif
