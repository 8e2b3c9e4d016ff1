// A suite with a limit of 1 s whose test cases together take longer: the
// suite times out after its second case and the third is skipped.
#include <vexil/test/unit_test.hpp>

#include <time.h>

using namespace vexil::unit_test;

namespace {

void sleep_a_while() {
    timespec ts{0, 600 * 1000 * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
    framework::assertion_result(assertion_passed);
}

bool init() {
    test_suite* slow_suite = new test_suite("slow_suite", __FILE__, __LINE__);
    slow_suite->add(new test_case("first", __FILE__, __LINE__, &sleep_a_while));
    slow_suite->add(new test_case("second", __FILE__, __LINE__, &sleep_a_while));
    slow_suite->add(new test_case("third", __FILE__, __LINE__, &sleep_a_while));
    framework::master_test_suite().add(slow_suite, 0, 1);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
