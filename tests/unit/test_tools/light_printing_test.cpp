// White-box tests of what the light header and the umbrella share: the
// light printers give the umbrella's text for the composites, and the values
// part of a VEXIL_TEST failure is printed from its record alone.
#include <vexil/test/light.hpp>
#include <vexil/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tt = vexil::test_tools::tt_detail;

namespace {

// P is named explicitly and T is deduced from the argument. Each call prints into its own stream,
// so format flags set for one value cannot colour the next.
template <typename P, typename T>
std::string printed_by(T const& v) {
    std::ostringstream os;
    P::template printer<T>()(os, &v);
    return os.str();
}

// Each value printed by both policies, and what it must read.
template <typename T>
void expect_both(T const& v, std::string const& expected) {
    // Both policies are held to the same literal rather than to each other, so a mistake they
    // share still fails. EXPECT lets the second check run when the first one fails.
    EXPECT_EQ(printed_by<tt::light::printing>(v), expected);
    EXPECT_EQ(printed_by<tt::umbrella_printing>(v), expected);
}

TEST(light_printing, composites_read_as_the_umbrella_prints_them) {
    using pair_t = std::pair<int, std::string>;
    expect_both(pair_t{1, "a"}, "(1, \"a\")");
    expect_both(std::make_tuple(1, 'c', std::string("s"), 2.5), "(1, 'c', \"s\", 2.5)");
    expect_both(std::tuple<>(), "()");
    // Each nesting level adds its own parentheses, and a one-element tuple gets no trailing comma:
    // the outer tuple wraps the pair, which wraps (3).
    expect_both(std::make_tuple(std::make_pair('x', std::tuple<int>(3))), "(('x', (3)))");
    expect_both(std::map<int, std::string>{{1, "a"}, {2, "b\n"}}, "{ (1, \"a\"), (2, \"b\\n\") }");
    // Equal keys keep their insertion order in a multimap, so the expected text is deterministic.
    expect_both(std::multimap<std::string, int>{{"k", 1}, {"k", 2}}, "{ (\"k\", 1), (\"k\", 2) }");
    // One entry only, because the iteration order of an unordered_map is unspecified.
    expect_both(std::unordered_map<int, int>{{5, 6}}, "{ (5, 6) }");
    expect_both(std::set<std::pair<int, int>>{{1, 2}, {3, 4}}, "{ (1, 2), (3, 4) }");
    expect_both(std::variant<int, std::string>(std::string("x")), "\"x\"");
    expect_both(std::variant<int, std::string>(7), "7");
    // Default construction selects the first alternative, here monostate.
    expect_both(std::variant<std::monostate, int>(), "monostate");
    expect_both(std::optional<pair_t>(pair_t{2, "z"}), "(2, \"z\")");
    expect_both(std::optional<pair_t>(), "nullopt");
    expect_both(std::vector<std::optional<std::tuple<char>>>{std::tuple<char>('q'), std::nullopt},
                "{ ('q'), nullopt }");
    // On its own a wide string gets the L prefix but no quotes; inside a composite, as in the
    // vector below, it is also quoted and its tab is escaped.
    expect_both(std::wstring(L"wide \u00e9"), "Lwide \u00e9");
    expect_both(std::wstring_view(L"view"), "Lview");
    expect_both(std::vector<std::wstring>{L"a", L"b\tc"}, "{ L\"a\", L\"b\\tc\" }");
    expect_both(std::pair<std::wstring, std::string>{L"w", "n"}, "(L\"w\", \"n\")");
    expect_both(std::list<std::pair<std::chrono::milliseconds, bool>>{{std::chrono::milliseconds(5), true}},
                "{ (5ms, true) }");
}

// A variant that lost its value reads as such.
struct throws_on_copy {
    throws_on_copy() = default;
    // Declaring a copy constructor suppresses the implicit move constructor, so even a temporary
    // is copied and throws.
    throws_on_copy(throws_on_copy const&) { throw 1; }
    throws_on_copy& operator=(throws_on_copy const&) = default;
};

TEST(light_printing, a_valueless_variant_reads_valueless) {
    std::variant<int, throws_on_copy> v;
    try {
        // The temporary is built first, then emplace destroys the held int and copies the
        // temporary in. The copy throws, leaving neither alternative alive.
        v.emplace<throws_on_copy>(throws_on_copy());
    } catch (int) {
    }
    // ASSERT stops here if the variant still holds a value, since the texts below apply only to
    // the valueless state.
    ASSERT_TRUE(v.valueless_by_exception());
    EXPECT_EQ(printed_by<tt::light::printing>(v), "valueless");
    EXPECT_EQ(printed_by<tt::umbrella_printing>(v), "valueless");
}

std::string printed(tt::expression_record const& r) {
    std::ostringstream os;
    tt::print_expression(os, r);
    return os.str();
}

// Only the operands, their count and the text between them vary. That text carries its own spaces,
// and single-operand records pass null for it.
tt::expression_record record_of(tt::assertion_operand const* ops, std::size_t count, char const* negation) {
    return tt::expression_record{tt::tl_check, "f.cpp", 5, 1, "e", 1, ops, count, negation};
}

TEST(expression_record, the_values_part_is_printed_from_the_record) {
    unsigned char const byte = 16;
    char const line_feed = '\n';
    // Twenty reads differently in the two bases: a leaked hex flag would give "0x10 != 14" instead
    // of "0x10 != 20".
    int const twenty = 20, zero = 0;
    tt::assertion_operand const hex_then_int[] = {tt::operand_of<tt::light::printing>(byte),
                                                  tt::operand_of<tt::light::printing>(twenty)};
    // The char printers switch the stream to hex: the other operand must not inherit it.
    EXPECT_EQ(printed(record_of(hex_then_int, 2, " != ")), "0x10 != 20");
    tt::assertion_operand const char_then_int[] = {tt::operand_of<tt::umbrella_printing>(line_feed),
                                                   tt::operand_of<tt::umbrella_printing>(twenty)};
    EXPECT_EQ(printed(record_of(char_then_int, 2, " >= ")), "0xa >= 20");

    tt::assertion_operand const value = tt::operand_of<tt::light::printing>(zero);
    // A lone operand is shown as a failed truth test: the int 0 is printed after a bool cast.
    EXPECT_EQ(printed(record_of(&value, 1, nullptr)), "(bool)0 is false");
    // A false bool needs no text: its printer is left out.
    tt::assertion_operand const bare{nullptr, &zero, nullptr};
    EXPECT_EQ(printed(record_of(&bare, 1, nullptr)), "");
    // A record without its operands prints nothing rather than reading past them.
    EXPECT_EQ(printed(record_of(nullptr, 2, " != ")), "");
    EXPECT_EQ(printed(record_of(nullptr, 0, nullptr)), "");
}

// Both operands print in hex, so the flags must be restored after the last one too, not just
// between them. Otherwise the 10 written afterwards would read "a".
TEST(expression_record, the_stream_keeps_its_flags) {
    unsigned char const byte = 255;
    tt::assertion_operand const ops[] = {tt::operand_of<tt::light::printing>(byte),
                                         tt::operand_of<tt::light::printing>(byte)};
    std::ostringstream os;
    tt::print_expression(os, record_of(ops, 2, " == "));
    os << ' ' << 10;
    EXPECT_EQ(os.str(), "0xff == 0xff 10");
}

TEST(is_defined, a_symbol_is_defined_when_it_expands_to_something_else) {
    EXPECT_TRUE(VEXIL_IS_DEFINED(__cplusplus));
    // An undefined name expands to itself, which is what marks it as not defined.
    EXPECT_FALSE(VEXIL_IS_DEFINED(VEXIL_UNIT_NOT_DEFINED));
#define VEXIL_UNIT_EMPTY
    // A macro defined as empty expands to nothing, which still differs from its own name, so it
    // counts as defined.
    EXPECT_TRUE(VEXIL_IS_DEFINED(VEXIL_UNIT_EMPTY));
#undef VEXIL_UNIT_EMPTY
}

}  // namespace
