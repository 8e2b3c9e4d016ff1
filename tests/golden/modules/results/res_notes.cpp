// The collector's notes: a test case that checks nothing, and one that fails
// less often than it is expected to.
#include <vexil/test/unit_test.hpp>

using namespace vexil::unit_test;

namespace {

bool init() {
    master_test_suite_t& master = framework::master_test_suite();
    master.add(new test_case("quiet", __FILE__, __LINE__, [] {}));
    master.add(new test_case("fewer", __FILE__, __LINE__, [] { framework::assertion_result(assertion_failed); }), 2);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
