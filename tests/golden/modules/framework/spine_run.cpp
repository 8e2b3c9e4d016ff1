// A small tree built by the initialization function: s1/x depends on s2/y,
// so s2 runs first although it was declared second.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_main.hpp>

#include <chrono>
#include <thread>

namespace ut = vexil::unit_test;

namespace {

// Long enough for every unit to report a testing time.
void short_pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    auto* s1 = new ut::test_suite("s1", "", 0);
    auto* s2 = new ut::test_suite("s2", "", 0);
    master.add(s1);
    master.add(s2);
    auto* x = new ut::test_case("x", &short_pause);
    auto* y = new ut::test_case("y", &short_pause);
    s1->add(x);
    s2->add(y);
    x->depends_on(y);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
