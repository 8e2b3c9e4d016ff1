// Data-driven cases over datasets: zip (^), grid (*) and join (+) with two,
// three and five variables, a fixture, and random datasets whose values the
// check_random_draws.py script compares across runs (suite random_draws).
#include <vexil/test/data/test_case.hpp>
#include <vexil/test/unit_test.hpp>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace data = vexil::unit_test::data;

#line 1 "tt_data.cpp"
struct offset_fixture {
    int offset = 10;
    int calls = 0;
};

namespace {
// Full precision, so that two runs drawing different reals cannot print alike.
std::string exact(double v) {
    std::ostringstream os;
    os << std::setprecision(17) << v;
    return os.str();
}
}  // namespace

VEXIL_TEST_SUITE(zip)
// Element i of each: the passing check ties every n to its own s.
VEXIL_DATA_TEST_CASE(two, data::xrange(1, 4) ^ data::make({"a", "b", "c"}), n, s) {
    VEXIL_TEST(s[0] - 'a' + 1 == n);
    VEXIL_TEST(std::string(s) != "b");
}
// The dataset of one (k) repeats over the others' size.
VEXIL_DATA_TEST_CASE(three, data::make(std::vector<int>{10, 20}) ^ data::make(std::string("k")) ^
                                data::xrange(0.5, 1.5, 0.5),
                     n, k, x) {
    VEXIL_TEST(k == "k");
    VEXIL_TEST(n * x < 10);
}
VEXIL_DATA_TEST_CASE(five, data::make({1}) ^ data::make({"two"}) ^ data::make(3.5) ^ data::make({'4'}) ^
                               data::make(std::string("five")),
                     a, b, c, d, e) {
    VEXIL_TEST(a == 0);
    VEXIL_TEST(std::string(b) + e == "twofive");
    VEXIL_TEST(c == 3.5);
    VEXIL_TEST(d == '4');
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(grid)
// Every case fails, so the contexts show the order: a's samples outer, b's inner.
VEXIL_DATA_TEST_CASE(two, data::make({1, 2}) * data::make({"x", "y"}), n, s) {
    VEXIL_TEST(n == 0);
    VEXIL_TEST(std::string(s).size() == 1u);
}
VEXIL_DATA_TEST_CASE(three, data::xrange(2) * data::make({"p"}) * data::make({'a', 'b'}), n, s, c) {
    VEXIL_TEST(n < 0);
    VEXIL_TEST(std::string(s) + c != "pc");
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(join)
VEXIL_DATA_TEST_CASE(two, (data::xrange(2) ^ data::make({"a", "b"})) + (data::make({7}) ^ data::make({"z"})), n,
                     s) {
    VEXIL_TEST(n < 5);
    VEXIL_TEST(std::string(s).size() == 1u);
}
VEXIL_DATA_TEST_CASE(three,
                     (data::make({1}) * data::make({2}) * data::make({3})) +
                         (data::xrange(4, 6) ^ data::make(0) ^ data::make(9)),
                     a, b, c) {
    VEXIL_TEST(a + b + c == 6);
}
VEXIL_TEST_SUITE_END()

// A fresh fixture for every sample.
VEXIL_DATA_TEST_CASE_F(offset_fixture, with_fixture, data::xrange(2) ^ data::make({"u", "v"}), n, s) {
    VEXIL_TEST(++calls == 1);
    VEXIL_TEST(offset + n == 11);
    VEXIL_TEST(std::string(s) == (n == 0 ? "u" : "v"));
}

VEXIL_TEST_SUITE(random_draws)
// Five values each; an endless dataset takes the size of the finite one.
VEXIL_DATA_TEST_CASE(ints, data::xrange(5) ^ data::random(-3, 3), i, r) {
    VEXIL_TEST_MESSAGE("sample ints " << i << " " << r);
    VEXIL_TEST(r >= -3);
    VEXIL_TEST(r <= 3);
}
VEXIL_DATA_TEST_CASE(reals, data::random(0.25, 0.5) ^ data::xrange(5), r, i) {
    VEXIL_TEST_MESSAGE("sample reals " << i << " " << exact(r));
    VEXIL_TEST(r >= 0.25);
    VEXIL_TEST(r <= 0.5);
}
// The same arguments as wide_again, and the same range with another seed.
VEXIL_DATA_TEST_CASE(wide, data::xrange(5) ^ data::random(0, 1000000), i, r) {
    VEXIL_TEST_MESSAGE("sample wide " << i << " " << r);
    VEXIL_TEST(r >= 0);
    VEXIL_TEST(r <= 1000000);
}
VEXIL_DATA_TEST_CASE(wide_again, data::xrange(5) ^ data::random(0, 1000000), i, r) {
    VEXIL_TEST_MESSAGE("sample wide_again " << i << " " << r);
    VEXIL_TEST(r >= 0);
    VEXIL_TEST(r <= 1000000);
}
VEXIL_DATA_TEST_CASE(wide_seeded, data::xrange(5) ^ data::random(0, 1000000, 42u), i, r) {
    VEXIL_TEST_MESSAGE("sample wide_seeded " << i << " " << r);
    VEXIL_TEST(r >= 0);
    VEXIL_TEST(r <= 1000000);
}
VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("tt data")
