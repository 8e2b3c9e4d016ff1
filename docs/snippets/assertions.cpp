#include <vexil/test/unit_test.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
bool is_even(int n) { return n % 2 == 0; }
bool divides(int d, int n) { return n % d == 0; }
void reject_negative(int n) {
    if (n < 0) throw std::invalid_argument("negative");
}
}  // namespace

VEXIL_TEST_CASE(predicates) {
    int answer = 42;
    VEXIL_WARN(answer > 40);                       // a failure is a warning; the test still passes
    VEXIL_CHECK(answer == 42);                     // a failure is an error; the test goes on
    VEXIL_REQUIRE(answer != 0);                    // a failure ends the test case
    VEXIL_CHECK_MESSAGE(is_even(answer), "answer is " << answer);
    if (answer < 0) VEXIL_ERROR("negative answer: " << answer);  // an unconditional failure
    if (answer > 1000) VEXIL_FAIL("far too big: " << answer);    // ...that ends the test case
}

VEXIL_TEST_CASE(comparisons) {
    std::string const name = "vexil";
    VEXIL_CHECK_EQUAL(name.size(), 5u);
    VEXIL_CHECK_NE(name, "boost");
    VEXIL_CHECK_LT(1, 2);
    VEXIL_CHECK_LE(2, 2);
    VEXIL_CHECK_GT(3, 2);
    VEXIL_CHECK_GE(3, 3);
    VEXIL_TEST(name.front() == 'v');               // operands are printed on failure
    VEXIL_TEST_REQUIRE(!name.empty());
}

VEXIL_TEST_CASE(floating_point) {
    double const third = 1.0 / 3.0;
    VEXIL_CHECK_CLOSE(third * 3.0, 1.0, 0.0001);          // tolerance in percent
    VEXIL_CHECK_CLOSE_FRACTION(third * 3.0, 1.0, 1e-12);  // tolerance as a fraction
    VEXIL_CHECK_SMALL(std::sin(0.0), 1e-15);              // absolute bound
}

VEXIL_TEST_CASE(predicates_bits_collections) {
    VEXIL_CHECK_PREDICATE(is_even, (10));
    VEXIL_CHECK_PREDICATE(divides, (3, 12));
    VEXIL_CHECK_BITWISE_EQUAL(0xF0 >> 4, 0x0F);
    std::vector<int> const got{1, 2, 3};
    int const expected[] = {1, 2, 3};
    VEXIL_CHECK_EQUAL_COLLECTIONS(got.begin(), got.end(), std::begin(expected), std::end(expected));
}

VEXIL_TEST_CASE(exceptions) {
    VEXIL_CHECK_THROW(reject_negative(-1), std::invalid_argument);
    VEXIL_CHECK_NO_THROW(reject_negative(1));
    VEXIL_CHECK_EXCEPTION(reject_negative(-5), std::invalid_argument,
                          [](std::invalid_argument const& e) { return std::string(e.what()) == "negative"; });
}

VEXIL_TEST_CASE(messages_and_context) {
    VEXIL_TEST_MESSAGE("starting with " << 3 << " items");  // shown at --log_level=message
    VEXIL_TEST_CHECKPOINT("before the loop");                // named in a later crash report
    for (int i = 0; i < 3; ++i) {
        VEXIL_TEST_CONTEXT("iteration " << i) {             // added to every failure in the block
            VEXIL_TEST_INFO("square " << i * i);            // added to the next assertion only
            VEXIL_CHECK_GE(i * i, i);
        }
    }
    VEXIL_TEST_PASSPOINT();
    VEXIL_CHECK(VEXIL_IS_DEFINED(__cplusplus));
}

VEXIL_TEST_MAIN("assertions")
