// Datasets that cannot be read: each fails the module's set-up, naming its
// case. The first argument after "--" names the one case kept; the init
// function takes the others out of the tree before it is built, so that each
// golden case sees exactly one problem.
#include <vexil/test/data/test_case.hpp>
#include <vexil/test/unit_test.hpp>

#include <cstring>

namespace data = vexil::unit_test::data;
namespace ut = vexil::unit_test;

#line 1 "tt_data_setup.cpp"
VEXIL_DATA_TEST_CASE(zip_sizes, data::xrange(3) ^ data::xrange(2), a, b) { VEXIL_TEST(a != b); }
// The sizes of the whole combination, not of its first operand.
VEXIL_DATA_TEST_CASE(zip_nested_sizes, (data::xrange(2) ^ data::make(7)) ^ data::make({1, 2, 3}), a, b, c) {
    VEXIL_TEST(a + b != c);
}
VEXIL_DATA_TEST_CASE(zip_endless, data::random(0, 9) ^ data::random(0, 9), a, b) { VEXIL_TEST(a != b); }
VEXIL_DATA_TEST_CASE(grid_endless, data::xrange(2) * data::random(0, 9), a, b) { VEXIL_TEST(a != b); }
VEXIL_DATA_TEST_CASE(join_endless, data::random(0, 9) + data::xrange(2), a) { VEXIL_TEST(a >= 0); }
VEXIL_DATA_TEST_CASE(endless_alone, data::random(0, 9), a) { VEXIL_TEST(a >= 0); }
// A problem deep inside a combination reaches the case.
VEXIL_DATA_TEST_CASE(step_zero, data::make({1}) * data::xrange(0, 5, 0), a, b) { VEXIL_TEST(a != b); }
VEXIL_DATA_TEST_CASE(random_bounds, data::random(5, 1) ^ data::xrange(3), a, b) { VEXIL_TEST(a != b); }

namespace {
bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    char const* const keep = master.argc > 1 ? master.argv[1] : "";
    for (char const* name : {"zip_sizes", "zip_nested_sizes", "zip_endless", "grid_endless", "join_endless",
                             "endless_alone", "step_zero", "random_bounds"}) {
        if (std::strcmp(name, keep) != 0) master.remove(master.get(name));
    }
    return true;
}
}  // namespace

int main(int argc, char* argv[]) {
    ut::framework::master_test_suite().name = "tt data setup";
    return ut::unit_test_main(&init, argc, argv);
}
