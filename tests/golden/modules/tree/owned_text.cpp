// Decorator texts built from temporaries: each decorator must keep its own
// copy until set-up applies it (the temporaries are freed long before).
#define VEXIL_TEST_MODULE owned_text
#include <vexil/test/unit_test.hpp>

#include <string>

namespace ut = vexil::unit_test;

namespace {
// Longer than any small-string buffer, so the text lives on the heap.
std::string area() { return std::string("network-and-some-longer-text"); }
std::string suite_path() { return std::string("s") + "/" + "first_case_with_a_long_name"; }
}  // namespace

VEXIL_TEST_SUITE(s)

VEXIL_TEST_CASE(first_case_with_a_long_name) {}

VEXIL_TEST_CASE(reads_config, *ut::label(area()) * ut::description("talks to " + area()) *
                                       ut::depends_on(suite_path())) {}

VEXIL_TEST_SUITE_END()
