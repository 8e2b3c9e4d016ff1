// The built-in value printers and the readable names of types.
#include <vexil/test/tools/printers.hpp>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <ios>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {

// Keeps a float's full precision without leaving the change on the stream.
template <typename F>
void print_floating(std::ostream& os, F v) {
    // max_digits10 is enough for the printed number to read back as the same value: a float 0.1
    // shows as 0.100000001. The call returns the former precision, which is put back below.
    std::streamsize const old = os.precision(std::numeric_limits<F>::max_digits10);
    os << v;
    os.precision(old);
}

// Expects a valid code point, since it does no checking itself; put_wide replaces the others
// first. The ranges choose one to four bytes: 0xE9 takes the second branch and becomes C3 A9.
void put_utf8(std::ostream& os, std::uint32_t cp) {
    if (cp < 0x80) {
        os << static_cast<char>(cp);
    } else if (cp < 0x800) {
        os << static_cast<char>(0xC0 | (cp >> 6)) << static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        os << static_cast<char>(0xE0 | (cp >> 12)) << static_cast<char>(0x80 | ((cp >> 6) & 0x3F))
           << static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The last branch covers 0x10000 to 0x10FFFF; 0x1F600 becomes F0 9F 98 80.
        os << static_cast<char>(0xF0 | (cp >> 18)) << static_cast<char>(0x80 | ((cp >> 12) & 0x3F))
           << static_cast<char>(0x80 | ((cp >> 6) & 0x3F)) << static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Wide characters as UTF-8; what is no code point becomes U+FFFD.
void put_wide(std::ostream& os, wchar_t const* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // A negative wchar_t turns into a very large number here, which the upper bound then
        // catches.
        auto const cp = static_cast<std::uint32_t>(text[i]);
        put_utf8(os, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp);
    }
}

// The escape of one character inside quotes; quote is the delimiter in use.
void put_escaped(std::ostream& os, char c, char quote) {
    // The characters with a short escape return at once; what is left is the delimiter, printable
    // text or a byte for the hex form.
    switch (c) {
        case '\n': os << "\\n"; return;
        case '\t': os << "\\t"; return;
        case '\r': os << "\\r"; return;
        case '\0': os << "\\0"; return;
        case '\\': os << "\\\\"; return;
        default: break;
    }
    // The delimiter in use is escaped and the other kind of quote is not: an apostrophe stays
    // plain inside double quotes but gets a backslash inside single ones.
    if (c == quote) {
        os << '\\' << c;
    } else if (std::isprint(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
        os << c;  // bytes of UTF-8 sequences pass as they are
    } else {
        static char const digits[] = "0123456789abcdef";
        unsigned const u = static_cast<unsigned char>(c);
        // Two digits are written even for small values, so the byte 7 gives \x07.
        os << "\\x" << digits[u >> 4] << digits[u & 0xF];
    }
}

void replace_all(std::string& s, std::string const& from, std::string const& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever. The searched text must not be empty.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}


}  // namespace

std::string readable_type_name(std::type_info const& ti) {
    int status = 0;
    // With a null buffer, __cxa_demangle allocates the result with malloc, which is why it is
    // released with free below, after the copy into name. On failure the raw name from type_info
    // is used, and freeing null does nothing.
    char* const demangled = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : ti.name();
    std::free(demangled);
    // The inline namespace has to go first, because the patterns that follow spell the type as
    // std::basic_string and would not match otherwise.
    replace_all(name, "std::__cxx11::", "std::");
    replace_all(name, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    replace_all(name, "std::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >",
                "std::wstring");
    replace_all(name, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
    return name;
}

void print_unprintable(std::ostream& os, std::type_info const& ti) {
    std::string const name = readable_type_name(ti);
    // Empty vocabulary types, recognised by name so that their headers stay out of ours.
    if (name == "std::nullopt_t")
        os << "nullopt";
    else if (name == "std::monostate")
        os << "monostate";
    else
        os << "<unprintable value of type " << name << ">";
}

// Works by length, not by terminator, so a zero inside the text is shown as \0 and what follows it
// still appears.
void print_quoted(std::ostream& os, char const* text, std::size_t length) {
    os << '"';
    for (std::size_t i = 0; i < length; ++i) put_escaped(os, text[i], '"');
    os << '"';
}

void print_quoted(std::ostream& os, char c) {
    os << '\'';
    put_escaped(os, c, '\'');
    os << '\'';
}

// Null is spelled out because the way a stream prints a null pointer depends on the library.
void print_address(std::ostream& os, void const* p) {
    if (p)
        os << p;
    else
        os << "nullptr";
}

// Looks the period up by exact numerator and denominator, so the ratio must be in lowest terms, as
// std::ratio delivers it: 60/1 gives "min", while 120/2 would miss the table.
void print_duration_unit(std::ostream& os, std::intmax_t num, std::intmax_t den) {
    struct unit {
        std::intmax_t num, den;
        char const* suffix;
    };
    // The suffixes std::chrono gives its durations since C++20.
    static constexpr unit units[] = {
        {1, 1000000000000000000, "as"}, {1, 1000000000000000, "fs"}, {1, 1000000000000, "ps"},
        {1, 1000000000, "ns"},          {1, 1000000, "\u00b5s"},     {1, 1000, "ms"},
        {1, 100, "cs"},                 {1, 10, "ds"},               {1, 1, "s"},
        {10, 1, "das"},                 {100, 1, "hs"},              {1000, 1, "ks"},
        {1000000, 1, "Ms"},             {1000000000, 1, "Gs"},       {1000000000000, 1, "Ts"},
        {1000000000000000, 1, "Ps"},    {1000000000000000000, 1, "Es"}, {60, 1, "min"},
        {3600, 1, "h"},                 {86400, 1, "d"},
    };
    for (unit const& u : units) {
        if (u.num == num && u.den == den) {
            os << u.suffix;
            return;
        }
    }
    // Periods without a suffix are written as a factor of seconds: 7/1 gives "[7]s" and 1/3 gives
    // "[1/3]s".
    if (den == 1)
        os << '[' << num << "]s";
    else
        os << '[' << num << '/' << den << "]s";
}

void print_wide(std::ostream& os, wchar_t const* text, std::size_t length) {
    // The text may lack a terminator, and the pointer printer finds the length by looking for one,
    // so it gets a terminated copy.
    std::wstring const w(text, length);
    print_log_value<wchar_t const*>()(os, w.c_str());
}

void print_wide_quoted(std::ostream& os, wchar_t const* text, std::size_t length) {
    // Converting to UTF-8 first lets the narrow print_quoted do the escaping; it passes bytes from
    // 0x80 up unchanged, so the encoded characters survive.
    std::ostringstream utf8;
    put_wide(utf8, text, length);
    std::string const s = utf8.str();
    os << 'L';
    print_quoted(os, s.data(), s.size());
}

void print_range_rest(std::ostream& os, std::size_t size) { os << ", ... } (size " << size << ')'; }

void print_log_value<std::byte>::operator()(std::ostream& os, std::byte const& t) const {
    // A byte is shown as a number in hex, through the unsigned char printer.
    print_log_value<unsigned char>()(os, static_cast<unsigned char>(t));
}

// boolalpha stays set on the stream afterwards; a caller that goes on printing has to restore the
// flags.
void print_log_value<bool>::operator()(std::ostream& os, bool const& t) const { os << std::boolalpha << t; }

// A printable character appears in single quotes, another by its code, so a newline gives 0xa. The
// cast to unsigned char is required because isprint is undefined for negative values. The hex
// branch leaves the stream in hex mode.
void print_log_value<char>::operator()(std::ostream& os, char const& t) const {
    if (std::isprint(static_cast<unsigned char>(t)))
        os << '\'' << t << '\'';
    else
        os << "0x" << std::hex << static_cast<int>(t);
}

void print_log_value<signed char>::operator()(std::ostream& os, signed char const& t) const {
    print_log_value<char>()(os, static_cast<char>(t));
}

// Unlike signed char, this type is treated as a number even when printable: 65 gives 0x41, not
// 'A'. It leaves hex set as well.
void print_log_value<unsigned char>::operator()(std::ostream& os, unsigned char const& t) const {
    os << "0x" << std::hex << static_cast<unsigned>(t);
}

void print_log_value<char const*>::operator()(std::ostream& os, char const* const& t) const {
    // Streaming a null char pointer is undefined, so it is replaced by a fixed text.
    if (t)
        os << t;
    else
        os << "null string";
}

void print_log_value<char*>::operator()(std::ostream& os, char* const& t) const {
    print_log_value<char const*>()(os, t);
}

void print_log_value<wchar_t const*>::operator()(std::ostream& os, wchar_t const* const& t) const {
    // This test must come before the length is taken, which would read through the pointer. A null
    // gets no L prefix.
    if (!t) {
        os << "null string";
        return;
    }
    os << 'L';
    put_wide(os, t, std::char_traits<wchar_t>::length(t));
}

void print_log_value<wchar_t*>::operator()(std::ostream& os, wchar_t* const& t) const {
    print_log_value<wchar_t const*>()(os, t);
}

void print_log_value<std::nullptr_t>::operator()(std::ostream& os, std::nullptr_t const&) const { os << "nullptr"; }

// Each overload passes its own type on, so the digits fit that type: 9 for float, 17 for double.
void print_log_value<float>::operator()(std::ostream& os, float const& t) const { print_floating(os, t); }
void print_log_value<double>::operator()(std::ostream& os, double const& t) const { print_floating(os, t); }
void print_log_value<long double>::operator()(std::ostream& os, long double const& t) const {
    print_floating(os, t);
}

// Remembers the stream's flags for the lifetime of the object, so that an element printer that
// switches to hex or boolalpha does not affect what is printed after it. The stream must outlive
// this object.
element_flags::element_flags(std::ostream& os) : m_os(os), m_flags(static_cast<long>(os.flags())) {}
element_flags::~element_flags() { m_os.flags(static_cast<std::ios_base::fmtflags>(m_flags)); }

// ---------------------------------------------------------------- stream_out

void stream_out::put(std::ostream& os, bool v) { os << v; }
// The put overloads print exactly as the stream would, with the flags and precision in force. The
// print_log_value printers above instead add quotes, hex or full precision.
void stream_out::put(std::ostream& os, char v) { os << v; }
// Both signed and unsigned char come out as characters here, not as numbers.
void stream_out::put(std::ostream& os, signed char v) { os << v; }
void stream_out::put(std::ostream& os, unsigned char v) { os << v; }
void stream_out::put(std::ostream& os, short v) { os << v; }
void stream_out::put(std::ostream& os, unsigned short v) { os << v; }
void stream_out::put(std::ostream& os, int v) { os << v; }
void stream_out::put(std::ostream& os, unsigned v) { os << v; }
void stream_out::put(std::ostream& os, long v) { os << v; }
void stream_out::put(std::ostream& os, unsigned long v) { os << v; }
void stream_out::put(std::ostream& os, long long v) { os << v; }
void stream_out::put(std::ostream& os, unsigned long long v) { os << v; }
void stream_out::put(std::ostream& os, float v) { os << v; }
void stream_out::put(std::ostream& os, double v) { os << v; }
void stream_out::put(std::ostream& os, long double v) { os << v; }
void stream_out::put(std::ostream& os, void const* v) { os << v; }
void stream_out::put(std::ostream& os, char const* v) {
    if (v) os << v;
    else os.setstate(std::ios_base::badbit);  // what streaming a null pointer does where it is defined
}
void stream_out::put_text(std::ostream& os, char const* text, std::size_t length) {
    os << std::string_view(text, length);  // formatted, as a std::string is
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
