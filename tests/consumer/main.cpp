// A module built against the installed package.
#include <vexil/test/unit_test.hpp>

namespace {
int runs = 0;
bool init() {
    vexil::unit_test::framework::master_test_suite().add(
        new vexil::unit_test::test_case("consumer_case", [] { ++runs; }));
    return true;
}
}  // namespace

int main(int argc, char* argv[]) {
    int rc = vexil::unit_test::unit_test_main(&init, argc, argv);
    return rc == 0 && runs == 1 ? 0 : 1;
}
