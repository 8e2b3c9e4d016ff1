// Values of standard types in failure messages: ranges (empty, nested, long,
// built-in arrays), maps, pairs and tuples, optional and variant, smart
// pointers, durations, paths, std::byte and enums; strings and characters
// quoted and escaped inside composites but plain on their own; the same
// printers behind every comparison check, predicate arguments and VEXIL_TEST.
// The case numbers the non-null addresses it prints (NUMBER_ADDRESSES), so a
// smart pointer can be matched with the raw pointer it holds; the arrays of
// arrays run as a case of their own, so that addresses printed in place of
// their rows would not shift the numbers of the pointers.
#include <vexil/test/unit_test.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <ratio>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#line 1 "tt_printers.cpp"
namespace {
// Returns the n values 0 to n - 1, so counting(3) holds 0, 1, 2. A zero gives an empty vector; a
// negative n would turn into a huge size in the cast.
std::vector<int> counting(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}
// Arrays of one type, compared byte by byte.
auto const same_bytes = [](auto const& a, auto const& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
// Compares element by element because the bytes of a std::string include its pointer and
// bookkeeping, so two equal texts can differ under same_bytes.
bool same_names(std::string const (&a)[2], std::string const (&b)[2]) { return a[0] == b[0] && a[1] == b[1]; }
// Holds only for an empty string. "plain" starts with 'p', so the check on it fails and its
// argument gets printed.
bool is_empty_text(char const* s) { return *s == '\0'; }
// The unsigned underlying type gives room for 200, which a signed 8-bit type could not hold.
enum class level : unsigned char { low = 1, high = 200 };
using thirds = std::chrono::duration<int, std::ratio<2, 3>>;
using sevens = std::chrono::duration<int, std::ratio<7>>;
using days = std::chrono::duration<int, std::ratio<86400>>;
using fractional_ms = std::chrono::duration<double, std::milli>;
}  // namespace

// The checks in this suite are built to fail, because the operands are printed in the failure
// message. When changing a value, keep the two sides unequal, or equal under a NE check.
VEXIL_TEST_SUITE(ranges)
VEXIL_TEST_CASE(sequences) {
    std::vector<int> v{1, 2, 3}, w{1, 2, 4}, none;
    // The second row of nested_empty has no elements, which puts an empty range inside a non-empty
    // one.
    std::vector<std::vector<int>> nested{{1}, {2, 3}}, nested_empty{{1}, {}};
    std::array<int, 2> a56{5, 6}, a57{5, 7};
    // A set iterates in sorted order, so s yields 1, 2, 3 although it is filled with 3, 1, 2.
    std::set<int> s{3, 1, 2}, no_set;
    std::deque<double> half{0.5}, quarter{0.25};
    // Iterating a std::vector<bool> yields proxy objects rather than bool references, so its
    // elements reach a printer with a type of their own.
    std::vector<bool> bits{true, false}, bits2{true, true};
    VEXIL_CHECK_EQUAL(v, w);
    VEXIL_CHECK_EQUAL(none, v);
    VEXIL_CHECK_EQUAL(nested, nested_empty);
    VEXIL_CHECK_EQUAL(a56, a57);
    VEXIL_CHECK_EQUAL(s, no_set);
    VEXIL_CHECK_EQUAL(half, quarter);
    VEXIL_CHECK_EQUAL(bits, bits2);
}
VEXIL_TEST_CASE(long_ranges) {
    // v32 and v33 agree in their first 32 elements and differ only by the final 32 in v33, so they
    // show what one more element changes.
    std::vector<int> const v32 = counting(32), v33 = counting(33), v40 = counting(40);
    // A list has no random access iterators, so l40 covers a long range that can only be walked
    // step by step.
    std::list<int> const l40(v40.begin(), v40.end()), l7{7};
    // Here the outer range has a single element and the long range sits inside it, so length
    // matters at the inner level only.
    std::vector<std::vector<int>> const inner_long{v33}, inner_short{{7}};
    VEXIL_CHECK_EQUAL(v32, v33);
    VEXIL_CHECK_EQUAL(l40, l7);
    VEXIL_CHECK_EQUAL(inner_long, inner_short);
}
VEXIL_TEST_CASE(builtin_arrays) {
    int row[3] = {1, 2, 3}, row2[3] = {1, 2, 5};
    // Each row is four chars and the unused ones are zero: "ab" is stored as a, b, 0, 0. The byte
    // comparison therefore reads defined values, and first differs at the space of "c d" against
    // the d of "cd".
    char words[2][4] = {"ab", "c d"}, words2[2][4] = {"ab", "cd"};
    std::string names[2] = {"a b", "c"}, names2[2] = {"a b", "d"};
    char text[] = "plain";
    // same_bytes takes its arguments by reference, so they stay arrays and sizeof spans all three
    // ints. Passed as pointers, only the size of a pointer would be compared.
    VEXIL_CHECK_PREDICATE(same_bytes, (row, row2));
    VEXIL_CHECK_PREDICATE(same_bytes, (words, words2));
    VEXIL_CHECK_PREDICATE(same_names, (names, names2));
    VEXIL_CHECK_PREDICATE(is_empty_text, (text));
}
VEXIL_TEST_CASE(nested_builtin_arrays) {
    int grid[2][2] = {{1, 2}, {3, 4}}, grid2[2][2] = {{1, 2}, {3, 5}};
    // The outer braces belong to std::array, the next to the array it wraps and the innermost to
    // the row of two ints.
    std::array<int[2], 1> boxed{{{1, 2}}}, boxed2{{{1, 3}}};
    VEXIL_CHECK_PREDICATE(same_bytes, (grid, grid2));
    VEXIL_CHECK_PREDICATE(same_bytes, (boxed, boxed2));
}
VEXIL_TEST_CASE(maps_pairs_tuples) {
    std::map<int, std::string> m{{1, "one"}, {2, "two"}}, m1{{1, "one"}};
    std::map<std::string, std::vector<int>> keyed{{"k", {1}}}, keyed_empty{{"k", {}}};
    std::pair<int, int> p12{1, 2}, p13{1, 3};
    // The last element of t2 is a control character, which has no visible form of its own.
    std::tuple<int, std::string, char> t1{1, "two words", 'c'}, t2{1, "two", '\x02'};
    VEXIL_CHECK_EQUAL(m, m1);
    VEXIL_CHECK_EQUAL(keyed, keyed_empty);
    VEXIL_CHECK_EQUAL(p12, p13);
    VEXIL_CHECK_EQUAL(t1, t2);
    // Two empty tuples are equal by definition, so only a NE check can fail on them.
    VEXIL_CHECK_NE(std::tuple<>(), std::tuple<>());
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(text)
VEXIL_TEST_CASE(quoted_inside_composites) {
    std::vector<std::string> words{"a b", "c\nd", "q\"t"}, one{"a b"};
    // The literal is split because b is also a hexadecimal digit: written as one piece, \x01b
    // would be read as a single character.
    std::vector<std::string> odd{"\x01" "b\x7f", "back\\slash"}, empty_word{""};
    std::vector<char> chars{'a', '\n'}, quotes{'\'', '"'};
    // The two views differ by one space, so the message tells them apart only if spaces are kept
    // as they are.
    std::vector<std::string_view> views{"x y"}, views2{"x  y"};
    // These elements are pointers, and == compares addresses. The texts differ, so the literals
    // cannot share storage and the check fails.
    std::vector<char const*> literals{"p q"}, literals2{"p"};
    VEXIL_CHECK_EQUAL(words, one);
    VEXIL_CHECK_EQUAL(odd, empty_word);
    VEXIL_CHECK_EQUAL(chars, quotes);
    VEXIL_CHECK_EQUAL(views, views2);
    VEXIL_CHECK_EQUAL(literals, literals2);
}
VEXIL_TEST_CASE(plain_on_their_own) {
    std::string s("a b"), t("c");
    std::string_view sv("x y");
    VEXIL_CHECK_EQUAL(s, t);
    VEXIL_CHECK_EQUAL(sv, "x  y");
    VEXIL_TEST(s == t);
}
// The hexadecimal the byte printers leave on the stream must not reach the next element.
VEXIL_TEST_CASE(hex_does_not_leak) {
    // The first members are equal and the second ones differ, so the check fails on the int. 16 is
    // 10 in hexadecimal; were that base still set, 20 would come out as 14 and 21 as 15.
    std::pair<unsigned char, int> u{16, 20}, u2{16, 21};
    std::pair<std::byte, int> b{std::byte{16}, 20}, b2{std::byte{16}, 21};
    VEXIL_CHECK_EQUAL(u, u2);
    VEXIL_CHECK_EQUAL(b, b2);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(vocabulary)
VEXIL_TEST_CASE(optional_and_variant) {
    std::optional<std::string> word{"x y"}, no_word;
    std::optional<int> five{5};
    std::variant<int, std::string> vi{7}, vs{std::string("s t")};
    // vm starts with its first alternative, std::monostate, so it differs from vm3 in the
    // alternative held, not in a value.
    std::variant<std::monostate, int> vm, vm3{3};
    std::vector<std::optional<int>> holes{1, std::nullopt}, holes2{1, 2};
    VEXIL_CHECK_EQUAL(word, no_word);
    VEXIL_CHECK_EQUAL(five, std::nullopt);
    // Variants holding different alternatives are unequal whatever their values are.
    VEXIL_CHECK_EQUAL(vi, vs);
    VEXIL_CHECK_EQUAL(vm, vm3);
    // All monostate values compare equal, so NE is the check that fails.
    VEXIL_CHECK_NE(std::monostate{}, std::monostate{});
    VEXIL_CHECK_EQUAL(holes, holes2);
}
VEXIL_TEST_CASE(smart_pointers) {
    auto owned = std::make_unique<int>(1);
    std::unique_ptr<int> no_owner;
    auto shared = std::make_shared<int>(2);
    // shared_copy points at the same int as shared, so both operands of the NE check below are one
    // address.
    std::shared_ptr<int> shared_copy = shared, no_share;
    VEXIL_CHECK_EQUAL(owned, no_owner);
    VEXIL_CHECK_EQUAL(no_share, shared);
    VEXIL_CHECK_NE(shared, shared_copy);
    // Both objects are still alive, so their addresses differ, and each raw pointer repeats an
    // address printed by a smart pointer above.
    VEXIL_CHECK_EQUAL(owned.get(), shared.get());
}
VEXIL_TEST_CASE(durations) {
    using namespace std::chrono;
    std::vector<microseconds> ticks{microseconds(1)}, no_ticks;
    VEXIL_CHECK_EQUAL(milliseconds(5), milliseconds(6));
    // Operands of different units are compared in their common type: 5 microseconds are 5000
    // nanoseconds, not 50.
    VEXIL_CHECK_EQUAL(microseconds(5), nanoseconds(50));
    VEXIL_CHECK_EQUAL(seconds(1), milliseconds(999));
    VEXIL_CHECK_EQUAL(minutes(6), hours(2));
    // -6 minutes are -360 seconds, which is greater than -400, so the LT check fails.
    VEXIL_CHECK_LT(minutes(-6), seconds(-400));
    // Three ticks of 2/3 second make 2 seconds, against one tick of 7 seconds.
    VEXIL_CHECK_EQUAL(thirds(3), sevens(1));
    VEXIL_CHECK_EQUAL(days(1), hours(23));
    VEXIL_CHECK_EQUAL(duration<double>(1.5), fractional_ms(2.5));
    VEXIL_CHECK_EQUAL(ticks, no_ticks);
}
VEXIL_TEST_CASE(paths_bytes_enums) {
    std::filesystem::path spaced("a b/c"), plain("a/c");
    std::vector<std::filesystem::path> paths{"x y"}, no_paths;
    std::vector<level> levels{level::high}, levels2{level::low};
    VEXIL_CHECK_EQUAL(spaced, plain);
    VEXIL_CHECK_EQUAL(paths, no_paths);
    VEXIL_CHECK_EQUAL(std::byte{42}, std::byte{43});
    VEXIL_CHECK_EQUAL(level::low, level::high);
    VEXIL_CHECK_EQUAL(levels, levels2);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(checks)
VEXIL_TEST_CASE(every_comparison) {
    std::vector<int> v{1, 2, 3}, w{1, 2, 4};
    std::string s("a b"), t("c");
    std::optional<int> five{5};
    VEXIL_CHECK_NE(v, v);
    // Vectors compare lexicographically and 3 is less than 4, so v < w; each of the four ordering
    // checks here asks for the opposite.
    VEXIL_CHECK_LT(w, v);
    VEXIL_CHECK_LE(w, v);
    VEXIL_CHECK_GT(v, w);
    VEXIL_CHECK_GE(v, w);
    VEXIL_TEST(v == w);
    VEXIL_TEST(v > w);
    VEXIL_TEST(std::make_pair(1, s) == std::make_pair(1, t));
    VEXIL_TEST(five == std::nullopt);
    // The inner parentheses turn the condition into one bool before the macro can take it apart.
    // As v == w is false, s == t is not evaluated.
    VEXIL_TEST((v == w && s == t));
    // Must stay the last check of the case: a failed REQUIRE leaves it, and the error after it
    // shows if that did not happen.
    VEXIL_REQUIRE_EQUAL(v, w);
    VEXIL_ERROR("not reached");
}
VEXIL_TEST_CASE(warning_level) {
    std::vector<std::string> v{"a b"}, w{"a  b"};
    VEXIL_WARN_EQUAL(v, w);
    VEXIL_TEST_WARN(v == w);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(more_text)
// A char printer's hex must not reach the right-hand operand of a check either.
VEXIL_TEST_CASE(hex_between_operands) {
    // 16 is 10 in hexadecimal; if that base stayed on the stream, the 20 of the right-hand operand
    // would read 14.
    unsigned char const c = 16;
    int const i = 20;
    VEXIL_CHECK_EQUAL(c, i);
}
VEXIL_TEST_CASE(wide_strings_quoted) {
    std::vector<std::wstring> ws{L"a b", L"c"}, ws2{L"a b"};
    VEXIL_CHECK_EQUAL(ws, ws2);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt printers")
