// The main of Vexil::test_main, for modules that define none.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_main.hpp>

#include <cstring>

namespace {
bool init_unit_test() { return true; }
}  // namespace

int main(int argc, char* argv[]) {
    // A module that left its master suite unnamed is named after its executable,
    // so that two programs do not write the same default JUnit file.
    vexil::unit_test::master_test_suite_t& master = vexil::unit_test::framework::master_test_suite();
    if (master.name == "Master Test Suite" && argc > 0 && argv[0] && argv[0][0] != '\0') {
        char const* const slash = std::strrchr(argv[0], '/');
        char const* const base = slash ? slash + 1 : argv[0];
        if (*base != '\0') master.name = base;
    }
    return vexil::unit_test::unit_test_main(&init_unit_test, argc, argv);
}
