#include <vexil/test/unit_test.hpp>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

// One test case per type: sizes<short>, sizes<int>, sizes<long>.
VEXIL_TEST_CASE_TEMPLATE(sizes, T, std::tuple<short, int, long>) {
    VEXIL_CHECK_GE(std::numeric_limits<T>::max(), 32767);
}

// Decorators for forms that take none go just before the declaration.
VEXIL_TEST_DECORATOR(*vexil::unit_test::label("strings"))
VEXIL_TEST_CASE_TEMPLATE(empty_by_default, S, std::tuple<std::string, std::wstring>) {
    VEXIL_CHECK(S().empty());
}

// A suite `lengths` with one test case per element: lengths/_0, lengths/_1, ...
// A failure shows the element: "Failure occurred in a following context: word = ..."
static std::vector<std::string> const words{"one", "two", "six"};
VEXIL_DATA_TEST_CASE(lengths, words, word) {
    VEXIL_CHECK_EQUAL(word.size(), 3u);
}

VEXIL_TEST_MAIN("generated cases")
