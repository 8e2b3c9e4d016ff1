// The main of Vexil::test_main, for modules that keep the default master suite name.
#include <vexil/test/unit_test_main.hpp>

namespace {
bool init_unit_test() { return true; }
}  // namespace

int main(int argc, char* argv[]) { return vexil::unit_test::unit_test_main(&init_unit_test, argc, argv); }
