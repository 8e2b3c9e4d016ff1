#include <vexil/test/unit_test.hpp>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ut = vexil::unit_test;
using namespace std::chrono_literals;

namespace shop {
enum class size { small, large };

struct sku {  // printed by its operator<<
    int id;
    bool operator==(sku other) const { return id == other.id; }
};
std::ostream& operator<<(std::ostream& os, sku s) { return os << "SKU-" << s.id; }

struct point {  // printed by the specialisation of print_log_value below
    int x, y;
    bool operator==(point other) const { return x == other.x && y == other.y; }
};

struct password {  // has an operator<<, but must never reach a log
    std::string text;
    bool operator==(password const& other) const { return text == other.text; }
};
std::ostream& operator<<(std::ostream& os, password const& p) { return os << p.text; }
}  // namespace shop

// At global scope, before the checks that print the type; it always wins.
namespace vexil {
namespace test_tools {
namespace tt_detail {
template <>
struct print_log_value<shop::point> {
    void operator()(std::ostream& os, shop::point const& p) const { os << '<' << p.x << ';' << p.y << '>'; }
};
}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

// Also at global scope: the type's values are never printed.
VEXIL_TEST_DONT_PRINT_LOG_VALUE(shop::password)

// The checks below fail on purpose, to show how values print; the decorator
// keeps the cases green.
VEXIL_TEST_CASE(standard_types, *ut::expected_failures(10)) {
    std::vector<int> const got{1, 2, 3}, none;
    std::map<std::string, int> const stock{{"pear", 2}}, order{{"pear", 3}};
    std::vector<std::string> const lines{"pear", "two\tpears"}, one_line{"pear"};
    std::optional<int> const maybe;
    using value = std::variant<int, std::string>;
    value const held = std::string("x");
    std::unique_ptr<int> const owner;
    VEXIL_TEST(got == none);
    VEXIL_TEST(stock == order);
    VEXIL_TEST(lines == one_line);
    VEXIL_TEST(lines[0] == "plum");
    VEXIL_TEST(std::make_pair(1, 'a') == std::make_pair(1, '\n'));
    VEXIL_TEST(maybe == 3);
    VEXIL_TEST(held == value(1));
    VEXIL_TEST(owner != nullptr);
    VEXIL_TEST(std::byte{42} == std::byte{43});
    VEXIL_TEST(5ms == 5us);
}

VEXIL_TEST_CASE(own_types, *ut::expected_failures(4)) {
    shop::point const here{1, 2}, there{2, 1};
    std::vector<shop::sku> const skus{{7}, {8}}, one_sku{{7}};
    VEXIL_TEST(shop::size::large == shop::size::small);
    VEXIL_TEST(skus == one_sku);
    VEXIL_TEST(here == there);
    VEXIL_TEST(shop::password{"secret"} == shop::password{"Secret"});
}

VEXIL_TEST_MAIN("printing")
