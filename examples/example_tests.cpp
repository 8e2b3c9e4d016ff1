// A small test module showing the main features of Vexil.Test. Every test
// here passes; failing_example.cpp shows what failures look like.
//
//   ./build/examples/example_tests --log_level=unit_scope --report_level=short
#include <vexil/test/unit_test.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace ut = vexil::unit_test;

// The code under test.
namespace shop {

class basket {
public:
    void add(std::string const& item, int count) {
        if (count <= 0) throw std::invalid_argument("count must be positive");
        m_items[item] += count;
    }
    int count(std::string const& item) const {
        auto const it = m_items.find(item);
        return it == m_items.end() ? 0 : it->second;
    }
    std::size_t distinct() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    std::map<std::string, int> m_items;
};

double with_tax(double price) { return price * 1.2; }
bool is_even(int n) { return n % 2 == 0; }

}  // namespace shop

// A test case at the top level of the module.
VEXIL_TEST_CASE(new_basket_is_empty) {
    shop::basket b;
    VEXIL_CHECK(b.empty());
    VEXIL_CHECK_EQUAL(b.distinct(), 0u);
}

// Suites group cases; decorators attach labels, descriptions and time limits.
VEXIL_TEST_SUITE(basket_suite, *ut::label("basket") * ut::description("adding and counting items"))

VEXIL_TEST_CASE(adding_counts_items, *ut::label("fast") * ut::timeout(5)) {
    shop::basket b;
    b.add("apple", 2);
    b.add("apple", 3);
    VEXIL_TEST(b.count("apple") == 5);
    VEXIL_CHECK_NE(b.count("apple"), b.count("pear"));
    VEXIL_REQUIRE_GE(b.distinct(), 1u);
    VEXIL_CHECK_LT(b.count("pear"), 1);
}

VEXIL_TEST_CASE(bad_counts_are_refused, *ut::label("fast")) {
    shop::basket b;
    VEXIL_CHECK_THROW(b.add("apple", 0), std::invalid_argument);
    VEXIL_CHECK_EXCEPTION(b.add("apple", -1), std::invalid_argument,
                          [](std::invalid_argument const& e) { return std::string(e.what()).find("positive") != std::string::npos; });
    VEXIL_CHECK_NO_THROW(b.add("apple", 1));
}

VEXIL_TEST_CASE(collections_compare_element_by_element) {
    std::vector<int> const expected{1, 2, 3};
    std::vector<int> actual;
    for (int i = 1; i <= 3; ++i) actual.push_back(i);
    VEXIL_CHECK_EQUAL_COLLECTIONS(actual.begin(), actual.end(), expected.begin(), expected.end());
}

VEXIL_TEST_CASE(runs_after_the_others, *ut::depends_on("basket_suite/adding_counts_items")) {
    VEXIL_TEST_MESSAGE("the dependency has passed");
    VEXIL_CHECK(true);
}

VEXIL_TEST_SUITE_END()

// Floating point, predicates and bit patterns.
VEXIL_TEST_SUITE(numbers)

VEXIL_TEST_CASE(prices_with_tax) {
    VEXIL_CHECK_CLOSE(shop::with_tax(10.0), 12.0, 0.0001);  // tolerance in percent
    VEXIL_CHECK_CLOSE_FRACTION(shop::with_tax(1.0), 1.2, 1e-9);
    VEXIL_CHECK_SMALL(shop::with_tax(0.0), 1e-12);
}

VEXIL_TEST_CASE(predicates_and_bits) {
    VEXIL_CHECK_PREDICATE(shop::is_even, (4));
    VEXIL_CHECK_PREDICATE([](int a, int b) { return a < b; }, (1, 2));
    VEXIL_CHECK_BITWISE_EQUAL(0x0F & 0x3C, 0x0C);
    VEXIL_WARN_MESSAGE(sizeof(void*) == 8, "not a 64-bit build");
}

VEXIL_TEST_CASE(context_for_loops) {
    for (int i = 0; i < 4; ++i) {
        VEXIL_TEST_CONTEXT("i = " << i) {
            VEXIL_TEST_INFO("doubled: " << 2 * i);
            VEXIL_CHECK(shop::is_even(2 * i));
        }
    }
}

VEXIL_TEST_SUITE_END()

// Fixtures: constructed before each case and destroyed after it.
struct stocked_basket {
    stocked_basket() {
        b.add("apple", 3);
        b.add("pear", 1);
    }
    shop::basket b;
};

VEXIL_FIXTURE_TEST_CASE(fixture_case, stocked_basket) {
    VEXIL_CHECK_EQUAL(b.distinct(), 2u);
}

VEXIL_FIXTURE_TEST_SUITE(stocked, stocked_basket, *ut::label("basket"))

VEXIL_TEST_CASE(every_case_gets_a_fresh_fixture) {
    b.add("plum", 1);
    VEXIL_CHECK_EQUAL(b.distinct(), 3u);
}

VEXIL_TEST_CASE(so_changes_do_not_leak) {
    VEXIL_CHECK_EQUAL(b.count("plum"), 0);
}

VEXIL_TEST_SUITE_END()

// Template cases: one case per type, named sizes<int>, sizes<long>, ...
VEXIL_TEST_CASE_TEMPLATE(sizes, T, std::tuple<short, int, long long>) {
    VEXIL_CHECK_GE(sizeof(T), sizeof(short));
    VEXIL_CHECK(T(7) / T(2) == T(3));
}

// Data cases: a suite `squares` with one case per element, _0, _1, ...
static int const square_inputs[] = {0, 1, 2, 3};
VEXIL_DATA_TEST_CASE(squares, square_inputs, n) {
    VEXIL_CHECK_GE(n * n, n);
}

// Output checked with an output test stream.
VEXIL_TEST_CASE(printing_a_receipt) {
    vexil::test_tools::output_test_stream out;
    out << "apple x" << 3;
    VEXIL_CHECK(out.is_equal("apple x3"));
    VEXIL_CHECK(out.is_empty());
}

// Disabled cases are listed but do not run unless selected with --run_test.
VEXIL_TEST_CASE(slow_inventory_check, *ut::disabled() * ut::label("slow")) {
    VEXIL_CHECK(true);
}

// Preprocessor checks.
VEXIL_TEST_CASE(build_configuration) {
    VEXIL_CHECK(VEXIL_IS_DEFINED(__cplusplus));
    VEXIL_CHECK(!VEXIL_IS_DEFINED(EXAMPLE_NOT_DEFINED));
}

// Code around the whole run.
struct run_banner {
    run_banner() { VEXIL_TEST_MESSAGE("example run starting"); }
    ~run_banner() { VEXIL_TEST_MESSAGE("example run done"); }
};
VEXIL_GLOBAL_FIXTURE(run_banner);

VEXIL_TEST_MAIN("example tests")
