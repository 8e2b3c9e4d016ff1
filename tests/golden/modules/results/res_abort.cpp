// A run aborted by a fatal signal in its last test case.
#include <vexil/test/unit_test.hpp>

#include <csignal>

using namespace vexil::unit_test;

namespace {

bool init() {
    master_test_suite_t& master = framework::master_test_suite();
    // Hands a passed outcome straight to the framework, without an assertion macro.
    master.add(new test_case("first", __FILE__, __LINE__, [] { framework::assertion_result(assertion_passed); }));
    test_suite* s = new test_suite("s", __FILE__, __LINE__);
    s->add(new test_case("second", __FILE__, __LINE__, [] { framework::assertion_result(assertion_passed); }));
    // Added last, so "first" and "second" have each counted one passed assertion by the time raise
    // delivers the signal to the calling thread.
    s->add(new test_case("crash", __FILE__, __LINE__, [] { std::raise(SIGSEGV); }));
    master.add(s);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
