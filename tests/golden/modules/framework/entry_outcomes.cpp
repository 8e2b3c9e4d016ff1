// One test case per way a test can end: passing, throwing, crashing, dividing by zero,
// running out of time, aborting in a fixture. Select one with --run_test.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace ut = vexil::unit_test;
using ut::decorator::collector_t;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

// Given to the registrars and to the assertion report as the source name. The line numbers beside
// it are literals too, so moving code in this file does not change the reported locations.
char const* const file = "entry_outcomes.cpp";
collector_t& no_decorators = collector_t::instance();

// Tells the framework directly that an assertion passed, without building a message or a location
// as fail_body does.
void pass_body() { ut::framework::assertion_result(ut::assertion_passed); }

void fail_body() {
    namespace tt = vexil::test_tools::tt_detail;
    tt::report_assertion(vexil::test_tools::assertion_result(false), vexil::lazy_ostream::instance() << "1 == 2", file,
                         50, tt::tl_check, tt::ct_pred, 0);
}

// Aborted without any failed assertion: a failure no assertion explains.
void aborted_body() { ut::framework::test_unit_aborted(ut::framework::current_test_unit()); }

// Nothing in the body catches this, so the exception leaves the test function.
void throw_body() { throw std::runtime_error("boom"); }

// The undefined-behaviour sanitizer must let these faults reach the signal handlers.
__attribute__((no_sanitize("undefined"))) void null_read_body() {
    // The pointer itself is volatile, so its null value must be loaded at run time and the
    // compiler cannot fold the read away. Storing the result in a volatile keeps the read needed.
    int* volatile p = nullptr;
    int volatile v = *p;
    (void)v;
}

// Registered behind null_read in the same suite, so this line in the output shows that the run
// went on after the fault.
void after_body() { std::cout << "after ran" << std::endl; }

__attribute__((no_sanitize("undefined"))) void div_zero_body() {
    int volatile zero = 0;
    int volatile numerator = 7;  // a constant 1 would let the compiler avoid the division
    int volatile r = numerator / zero;
    (void)r;
}

// Spins for 20 s against the 1 s limit set by d_busy. The closing message therefore appears only
// if the limit did not cut the body short.
void busy_body() {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
    }
    std::cout << "busy finished" << std::endl;
}

void fixture_body() { std::cout << "body ran" << std::endl; }

// The abort comes before the body. The messages in teardown and fixture_body show which of the two
// still ran afterwards.
struct aborting_fixture : ut::test_unit_fixture {
    void setup() override { std::abort(); }
    void teardown() override { std::cout << "teardown ran" << std::endl; }
};

auto_test_unit_registrar r_pass(new ut::test_case("pass", file, 20, &pass_body), no_decorators);
auto_test_unit_registrar r_fail(new ut::test_case("fail", file, 22, &fail_body), no_decorators);
auto_test_unit_registrar r_aborted(new ut::test_case("aborted", file, 23, &aborted_body), no_decorators);
auto_test_unit_registrar r_throw(new ut::test_case("throw", file, 21, &throw_body), no_decorators);

// Static objects of one source file are initialized from top to bottom, so the order of these
// declarations shapes the tree. This one opens suite crash, the next two cases land in it, and
// r_crash_end closes it. Moving a registrar across either end changes its case's path.
auto_test_unit_registrar r_crash("crash", file, 30, no_decorators);
auto_test_unit_registrar r_null_read(new ut::test_case("null_read", file, 31, &null_read_body), no_decorators);
auto_test_unit_registrar r_after(new ut::test_case("after", file, 32, &after_body), no_decorators);
auto_test_unit_registrar r_crash_end(0);

auto_test_unit_registrar r_div_zero(new ut::test_case("div_zero", file, 40, &div_zero_body), no_decorators);

collector_t& d_busy = *ut::timeout(1);
auto_test_unit_registrar r_busy(new ut::test_case("busy", file, 41, &busy_body), d_busy);

collector_t& d_fixture = *ut::decorator::fixture_t(std::make_shared<aborting_fixture>());
auto_test_unit_registrar r_fixture(new ut::test_case("fixture_abort", file, 42, &fixture_body), d_fixture);

// Nothing is left to add here, because the registrars above have run before main.
bool init() { return true; }

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
