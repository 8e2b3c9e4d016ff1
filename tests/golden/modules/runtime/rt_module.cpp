// A test module with one passing case that prints the arguments left to it
// after the framework has taken its own.
#include <vexil/test/unit_test.hpp>

#include <iostream>

namespace ut = vexil::unit_test;

namespace {

void passing_body() {}

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    std::cout << "argc: " << master.argc << "\n";
    // argv[0] is the executable's path, which differs between build trees.
    for (int i = 1; i < master.argc; ++i) std::cout << "argv[" << i << "]: " << master.argv[i] << "\n";
    master.add(new ut::test_case("rt_case", &passing_body));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
