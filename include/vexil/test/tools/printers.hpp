#ifndef VEXIL_TEST_TOOLS_PRINTERS_HPP
#define VEXIL_TEST_TOOLS_PRINTERS_HPP

// How values appear in the log. Specialize print_log_value<T> to change how
// T is printed; lazy_value defers the printing until a logger takes the entry.

#include <vexil/test/config.hpp>
#include <vexil/test/support/lazy_ostream.hpp>

#include <cstddef>
#include <ostream>
#include <string>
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


}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

#endif
