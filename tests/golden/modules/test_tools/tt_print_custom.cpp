// A user's printer always wins over the built-in ones: a specialization of
// print_log_value (also for a standard container, and inside composites), an
// operator<< over the shape of a range, and VEXIL_TEST_DONT_PRINT_LOG_VALUE
// over an operator<<. A type with no printer at all says so.
#include <vexil/test/unit_test.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#line 1 "tt_print_custom.cpp"
namespace shop {
// A range with an operator<< of its own.
struct basket {
    std::vector<int> items;
    std::vector<int>::const_iterator begin() const { return items.begin(); }
    std::vector<int>::const_iterator end() const { return items.end(); }
    bool operator==(basket const& o) const { return items == o.items; }
};
std::ostream& operator<<(std::ostream& os, basket const& b) { return os << "basket of " << b.items.size(); }

// A range without one.
struct shelf {
    std::vector<std::string> books;
    std::vector<std::string>::const_iterator begin() const { return books.begin(); }
    std::vector<std::string>::const_iterator end() const { return books.end(); }
    bool operator==(shelf const& o) const { return books == o.books; }
};

// An operator<< and a specialization: the specialization wins.
struct coin {
    int cents;
    bool operator==(coin const& o) const { return cents == o.cents; }
};
std::ostream& operator<<(std::ostream& os, coin const& c) { return os << c.cents << " cents"; }

// Printable, then opted out below: a plain type and a range.
struct secret {
    int code;
    bool operator==(secret const& o) const { return code == o.code; }
};
std::ostream& operator<<(std::ostream& os, secret const& s) { return os << "code " << s.code; }
struct ledger {
    std::vector<int> lines;
    std::vector<int>::const_iterator begin() const { return lines.begin(); }
    std::vector<int>::const_iterator end() const { return lines.end(); }
    bool operator==(ledger const& o) const { return lines == o.lines; }
};

// Nothing to print it with.
struct opaque {
    int v;
    bool operator==(opaque const& o) const { return v == o.v; }
};
}  // namespace shop

namespace vexil {
namespace test_tools {
namespace tt_detail {
template <>
struct print_log_value<std::vector<int>> {
    void operator()(std::ostream& os, std::vector<int> const& v) const { os << "ints[" << v.size() << "]"; }
};
template <>
struct print_log_value<shop::coin> {
    void operator()(std::ostream& os, shop::coin const& c) const { os << "coin(" << c.cents << ")"; }
};
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

VEXIL_TEST_DONT_PRINT_LOG_VALUE(shop::secret)
VEXIL_TEST_DONT_PRINT_LOG_VALUE(shop::ledger)

VEXIL_TEST_SUITE(custom)
VEXIL_TEST_CASE(specialization_wins) {
    std::vector<int> v{1, 2, 3}, w{1, 2};
    std::vector<std::vector<int>> nested{{1}, {2, 3}}, nested1{{1}};
    std::pair<int, std::vector<int>> p{1, {}}, p2{2, {}};
    std::vector<long> longs{1}, longs2{2};
    shop::coin five{5}, ten{10};
    std::vector<shop::coin> purse{five}, purse2{ten};
    VEXIL_CHECK_EQUAL(v, w);
    VEXIL_TEST(v == w);
    VEXIL_CHECK_EQUAL(nested, nested1);
    VEXIL_CHECK_EQUAL(p, p2);
    VEXIL_CHECK_EQUAL(longs, longs2);
    VEXIL_CHECK_EQUAL(five, ten);
    VEXIL_CHECK_EQUAL(purse, purse2);
}
VEXIL_TEST_CASE(output_operator_wins) {
    shop::basket two{{1, 2}}, one{{1}};
    std::vector<shop::basket> baskets{two}, baskets1{one};
    shop::shelf books{{"a b"}}, no_books{};
    VEXIL_CHECK_EQUAL(two, one);
    VEXIL_TEST(two == one);
    VEXIL_CHECK_EQUAL(baskets, baskets1);
    VEXIL_CHECK_EQUAL(books, no_books);
}
VEXIL_TEST_CASE(opted_out) {
    shop::secret a{1}, b{2};
    shop::ledger l{{1}}, l2{{2}};
    std::pair<int, shop::secret> p{1, a}, p2{1, b};
    std::vector<shop::opaque> o{{1}}, o2{{2}};
    VEXIL_CHECK_EQUAL(a, b);
    VEXIL_CHECK_EQUAL(l, l2);
    VEXIL_CHECK_EQUAL(p, p2);
    VEXIL_CHECK_EQUAL(o, o2);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt print custom")
