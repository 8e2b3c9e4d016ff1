// An observer fails while the start of the run is announced: no test unit runs.
#include <vexil/test/unit_test.hpp>

#include <stdexcept>

using namespace vexil::unit_test;

namespace {

struct failing_observer : test_observer {
    void test_start(counter_t) override { throw std::runtime_error("observer refused to start"); }
    int priority() override { return 10; }
} the_observer;

bool init() {
    framework::register_observer(the_observer);
    framework::master_test_suite().add(new test_case("never_runs", "log_init_fail.cpp", 10, [] {}));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
