// This module fails on purpose: it shows what failed assertions, uncaught
// exceptions, aborted cases and context look like in the log and the report.
//
//   ./build/examples/failing_example
//   ./build/examples/failing_example --log_level=all --report_level=detailed
#include <vexil/test/unit_test.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ut = vexil::unit_test;

namespace {

int parse_quantity(std::string const& text) { return std::stoi(text); }

std::map<std::string, double> const prices{{"apple", 0.5}, {"pear", 0.75}};

double price_of(std::string const& item) { return prices.at(item); }

}  // namespace

VEXIL_TEST_SUITE(comparisons)

// A failed equality prints both values: check parse_quantity("12") == 21 has failed [12 != 21]
VEXIL_TEST_CASE(wrong_value) {
    VEXIL_CHECK_EQUAL(parse_quantity("12"), 21);
    VEXIL_TEST(parse_quantity("7") < 5);
}

// CHECK failures let the case go on; REQUIRE stops it.
VEXIL_TEST_CASE(require_stops_the_case) {
    std::vector<int> v{1, 2};
    VEXIL_CHECK_EQUAL(v.size(), 3u);
    VEXIL_REQUIRE_GE(v.size(), 3u);
    VEXIL_ERROR("never reached: " << v[2]);
}

VEXIL_TEST_CASE(collections_and_tolerances) {
    std::vector<int> const expected{1, 2, 3};
    std::vector<int> const actual{1, 4, 3, 5};
    VEXIL_CHECK_EQUAL_COLLECTIONS(actual.begin(), actual.end(), expected.begin(), expected.end());
    VEXIL_CHECK_CLOSE(price_of("pear"), 0.7, 1.0);
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(exceptions)

// An exception that escapes the body aborts the case and is reported with the last checkpoint.
VEXIL_TEST_CASE(unexpected_exception) {
    VEXIL_TEST_CHECKPOINT("looking up a plum");
    VEXIL_CHECK_GT(price_of("plum"), 0.0);
}

VEXIL_TEST_CASE(wrong_exception_type) {
    VEXIL_CHECK_THROW(parse_quantity("many"), std::out_of_range);
    VEXIL_CHECK_NO_THROW(parse_quantity("x1"));
}

VEXIL_TEST_SUITE_END()

// Context: the loop variable is printed with each failure inside the block.
VEXIL_TEST_CASE(context_in_a_loop) {
    char const* const inputs[] = {"1", "22", "333"};
    for (char const* in : inputs) {
        VEXIL_TEST_CONTEXT("input \"" << in << "\"") {
            VEXIL_CHECK_LT(parse_quantity(in), 100);
        }
    }
}

// A data case shows its element in the context of its failures.
static int const quantities[] = {1, -2, 3};
VEXIL_DATA_TEST_CASE(positive_quantities, quantities, q) {
    VEXIL_CHECK_GT(q, 0);
}

// An expected failure keeps the case passing.
VEXIL_TEST_CASE(known_bug, *ut::expected_failures(1)) {
    VEXIL_CHECK_MESSAGE(price_of("apple") == 0.55, "apples cost " << price_of("apple"));
}

// A warning does not fail the case.
VEXIL_TEST_CASE(only_a_warning) {
    VEXIL_WARN_MESSAGE(prices.size() > 2, "only " << prices.size() << " prices known");
}

VEXIL_TEST_MAIN("failing example")
