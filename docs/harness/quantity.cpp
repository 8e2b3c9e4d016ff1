// The failure with context shown in "Messages, checkpoints and context".
#include <vexil/test/unit_test.hpp>

#include <string>

static int parse_quantity(std::string const& s) { return std::stoi(s); }

VEXIL_TEST_CASE(context_in_a_loop) {
    for (std::string in : {"12", "333", "7"}) {
        VEXIL_TEST_CONTEXT("input \"" << in << '"') {
            VEXIL_CHECK_LT(parse_quantity(in), 100);
        }
    }
}

VEXIL_TEST_MAIN("quantities")
