// Declarations refused at set-up, naming their unit: an empty dataset (it
// would register no case and pass), an xrange whose bound is not a finite
// number, and a tolerance decorator below 0 or NaN. The argument after "--"
// names the one case kept, as in tt_data_setup.
#include <vexil/test/data/test_case.hpp>
#include <vexil/test/unit_test.hpp>

#include <cstring>
#include <limits>
#include <vector>

namespace data = vexil::unit_test::data;
namespace tt = vexil::test_tools;
namespace ut = vexil::unit_test;

namespace {
double const not_a_number = std::numeric_limits<double>::quiet_NaN();
double const endless = std::numeric_limits<double>::infinity();
}  // namespace

#line 1 "refused_setup.cpp"
VEXIL_DATA_TEST_CASE(empty_vector, data::make(std::vector<int>{}), a) { VEXIL_TEST(a > 0); }
VEXIL_DATA_TEST_CASE(empty_range, data::xrange(5, 5), a) { VEXIL_TEST(a > 0); }
VEXIL_DATA_TEST_CASE(empty_in_grid, data::xrange(3) * data::make(std::vector<int>{}), a, b) { VEXIL_TEST(a != b); }
VEXIL_DATA_TEST_CASE(xrange_nan, data::xrange(0.0, not_a_number, 0.5), a) { VEXIL_TEST(a >= 0.0); }
VEXIL_DATA_TEST_CASE(xrange_endless, data::xrange(0.0, endless, 0.5), a) { VEXIL_TEST(a >= 0.0); }
VEXIL_TEST_CASE(negative_tolerance, *ut::tolerance(-0.25)) { VEXIL_TEST(1.0 == 1.05); }
VEXIL_TEST_SUITE(s, *ut::tolerance(tt::percent(not_a_number)))
VEXIL_TEST_CASE(nan_tolerance) { VEXIL_TEST(1.0 == 1.05); }
VEXIL_TEST_SUITE_END()

namespace {
bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    char const* const keep = master.argc > 1 ? master.argv[1] : "";
    for (char const* name : {"empty_vector", "empty_range", "empty_in_grid", "xrange_nan", "xrange_endless",
                             "negative_tolerance", "s"}) {
        if (std::strcmp(name, keep) != 0) master.remove(master.get(name));
    }
    return true;
}
}  // namespace

int main(int argc, char* argv[]) {
    ut::framework::master_test_suite().name = "refused setup";
    return ut::unit_test_main(&init, argc, argv);
}
