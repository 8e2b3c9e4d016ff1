// A suite whose fixture throws, a test case that exceeds its time limit and a
// suite that exceeds its own.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <stdexcept>
#include <time.h>

using namespace vexil;
using namespace vexil::unit_test;
using namespace vexil::test_tools;

namespace {

char const* const file = "log_suites.cpp";

// Splits the time because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500,000,000
// ns. When a signal interrupts nanosleep, it writes the remaining time back to ts, so the loop
// sleeps only for the rest.
void sleep_ms(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000 * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void pass(std::size_t line) {
    tt_detail::report_assertion(test_tools::assertion_result(true), lazy_ostream::instance() << "ok", file, line,
                                tt_detail::tl_check, tt_detail::ct_pred, 0);
}

struct failing_fixture : test_unit_fixture {
    void setup() override { throw std::logic_error("fixture setup failed"); }
    void teardown() override {}
};

bool init() {
    master_test_suite_t& master = framework::master_test_suite();

    test_suite* fx = new test_suite("fixture suite", file, 10);
    fx->add(new test_case("inner", file, 11, [] { pass(12); }));
    fx->fixtures.push_back(std::make_shared<failing_fixture>());
    master.add(fx);

    // The trailing arguments are zero expected failures and a limit of 1 s, which the 1500 ms
    // sleep overruns by half a second.
    master.add(new test_case("slow_case", file, 20, [] { sleep_ms(1500); }), 0, 1);

    test_suite* slow = new test_suite("slow suite", file, 30);
    slow->add(new test_case("first", file, 31, [] { sleep_ms(600); pass(31); }));
    slow->add(new test_case("second", file, 32, [] { sleep_ms(600); pass(32); }));
    slow->add(new test_case("third", file, 33, [] { pass(33); }));
    // The limit covers the suite as a whole: each sleep of 600 ms would fit into 1 s, but two make
    // 1200 ms, so it expires during "second".
    master.add(slow, 0, 1);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
