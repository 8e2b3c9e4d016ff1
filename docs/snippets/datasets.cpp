#include <vexil/test/unit_test.hpp>
#include <vexil/test/data/test_case.hpp>  // datasets: not part of unit_test.hpp

#include <cstring>
#include <string>
#include <vector>

namespace data = vexil::unit_test::data;

// a ^ b (zip): the i-th sample of each, one variable per value.
// lengths/_0 gets ("one", 3), lengths/_1 gets ("three", 5).
VEXIL_DATA_TEST_CASE(lengths, data::make({"one", "three"}) ^ data::make({3u, 5u}), word, length) {
    VEXIL_TEST(std::strlen(word) == length);
}

// A dataset of one repeats: make(value) gives one sample, make(container) one per element.
static std::vector<std::string> const nouns{"cat", "dog"};
VEXIL_DATA_TEST_CASE(phrases, data::make("the") ^ data::make(nouns), article, noun) {
    VEXIL_TEST((article + " " + noun).size() == 7u);
}

// a * b (grid): every combination, a outer, b inner: (0, "a"), (0, "bc"), (1, "a"), ...
VEXIL_DATA_TEST_CASE(repeat, data::xrange(3) * data::make({"a", "bc"}), times, text) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    VEXIL_TEST(s.size() == times * std::strlen(text));
}

// a + b (join): a's samples, then b's: 0, 2, 10, 12, 14.
VEXIL_DATA_TEST_CASE(even, data::make({0, 2}) + data::xrange(10, 16, 2), n) {
    VEXIL_TEST(n % 2 == 0);
}

// random(min, max[, seed]) is endless: the finite dataset zipped with it gives
// the number of cases. The same numbers on every run of a build.
VEXIL_DATA_TEST_CASE(dice, data::random(1, 6) ^ data::xrange(10), face, roll) {
    VEXIL_TEST_INFO("roll " << roll);
    VEXIL_TEST(face >= 1);
    VEXIL_TEST(face <= 6);
}

// Each case in a fresh fixture, whose members the body sees.
struct counter {
    int start = 10;
};
VEXIL_DATA_TEST_CASE_F(counter, offsets, data::xrange(3), k) {
    VEXIL_TEST(start + k >= 10);
}
