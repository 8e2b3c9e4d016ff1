// White-box tests of the value printers and pretty_print_log.
#include <vexil/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace tt = vexil::test_tools::tt_detail;

namespace {

// A new stream for each value keeps flags set by one printer from affecting the next. Taking the
// value by reference keeps a literal an array, so the array case is tested separately from the
// pointers cast below.
template <typename T>
std::string printed(T const& v) {
    std::ostringstream os;
    os << tt::print_helper(v);
    return os.str();
}

// The negative enumerator shows that the number is printed with its sign.
enum class colour : short { red = 3, green = -2 };
enum plain_enum { first = 7 };
// Has no output operator, so printing it takes the fallback text.
struct opaque {
    int x;
};
struct streamable {
    int x;
};
// Declared in the namespace of its type, where argument-dependent lookup finds it although the
// printers were included earlier.
std::ostream& operator<<(std::ostream& os, streamable const& s) { return os << "streamable(" << s.x << ")"; }

}  // namespace

namespace demo_ns {
// A named namespace gives a type name that can be compared in full. The spelling of an unnamed one
// depends on the compiler, which is why only the start of the text is checked for opaque.
struct thing {};
}  // namespace demo_ns

namespace {

TEST(print_log_value, the_library_printers) {
    EXPECT_EQ(printed(true), "true");
    EXPECT_EQ(printed(false), "false");
    EXPECT_EQ(printed('a'), "'a'");
    EXPECT_EQ(printed('\x07'), "0x7");
    EXPECT_EQ(printed('\n'), "0xa");
    EXPECT_EQ(printed('\0'), "0x0");
    EXPECT_EQ(printed(static_cast<char>(-1)), "0xffffffff");  // sign-extended
    // 65 is the code of 'A', but an unsigned char prints as a number and never as a quoted
    // character.
    EXPECT_EQ(printed(static_cast<unsigned char>(65)), "0x41");
    EXPECT_EQ(printed(static_cast<char const*>(nullptr)), "null string");
    EXPECT_EQ(printed(static_cast<char const*>("abc")), "abc");
    EXPECT_EQ(printed("literal"), "literal");
    char mutable_text[] = "mutable";
    EXPECT_EQ(printed(static_cast<char*>(mutable_text)), "mutable");
}

TEST(print_log_value, bool_and_char_printers_leave_their_flags) {
    std::ostringstream os;
    os << tt::print_helper(true);
    EXPECT_TRUE(os.flags() & std::ios_base::boolalpha);
    // The hexadecimal mode stays on after the value, so 255 prints as ff. It has no 0x, so the
    // base prefix is not left switched on.
    os << tt::print_helper(static_cast<unsigned char>(16)) << ' ' << 255;
    EXPECT_EQ(os.str(), "true0x10 ff");
}

TEST(print_log_value, types_a_test_module_compares_every_day) {
    EXPECT_EQ(printed(nullptr), "nullptr");
    EXPECT_EQ(printed(std::string("text")), "text");
    EXPECT_EQ(printed(std::string_view("view")), "view");
    EXPECT_EQ(printed(42), "42");
    EXPECT_EQ(printed(colour::green), "-2");
    EXPECT_EQ(printed(first), "7");
    EXPECT_EQ(printed(streamable{5}), "streamable(5)");
    EXPECT_EQ(printed(demo_ns::thing{}), "<unprintable value of type demo_ns::thing>");
    EXPECT_EQ(printed(opaque{1}).rfind("<unprintable value of type ", 0), 0u);
}

TEST(print_log_value, floating_point_at_full_precision_without_leaving_the_precision) {
    std::ostringstream os;
    os << tt::print_helper(0.1) << ' ' << tt::print_helper(0.1f) << ' ' << tt::print_helper(1.0) << ' ' << 0.1;
    EXPECT_EQ(os.str(), "0.10000000000000001 0.100000001 1 0.1");
    // The 21 digits belong to a long double with a 64-bit mantissa; a platform with another format
    // would print a different number of digits.
    EXPECT_EQ(printed(0.1L), "0.100000000000000000001");
}

// An L marks the text as wide and the characters are written as UTF-8: U+00E9 becomes c3 a9 and
// U+20AC becomes e2 82 ac. An empty string leaves only the L, which keeps it distinct from a null
// pointer.
TEST(print_log_value, wide_strings_are_readable_in_a_narrow_log) {
    EXPECT_EQ(printed(static_cast<wchar_t const*>(nullptr)), "null string");
    EXPECT_EQ(printed(static_cast<wchar_t const*>(L"abc")), "Labc");
    EXPECT_EQ(printed(L"caf\u00e9 \u20ac"), "Lcaf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(printed(static_cast<wchar_t const*>(L"")), "L");
}

TEST(print_log_value, readable_type_names) {
    EXPECT_EQ(tt::readable_type_name(typeid(std::string)), "std::string");
    EXPECT_EQ(tt::readable_type_name(typeid(int)), "int");
    EXPECT_EQ(tt::readable_type_name(typeid(demo_ns::thing)), "demo_ns::thing");
}

// Each of the two characters becomes a backslash and a letter; others, such as the tab, pass
// through unchanged.
TEST(pretty_print_log, escapes_carriage_returns_and_line_feeds) {
    EXPECT_EQ(tt::pretty_print_log("a\r\nb"), "a\\r\\nb");
    EXPECT_EQ(tt::pretty_print_log("\n\n"), "\\n\\n");
    EXPECT_EQ(tt::pretty_print_log("plain\ttext"), "plain\ttext");
    EXPECT_EQ(tt::pretty_print_log(""), "");
}

}  // namespace
