// Decorators end to end: a dependency against declaration order, labels, expected
// failures, a dependency on a failing case, a precondition and a disabled case.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace ut = vexil::unit_test;
namespace tt = vexil::test_tools::tt_detail;
using ut::decorator::collector_t;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

// Locations are given by hand, this name with a fixed number, so moving code about does not change
// what is reported.
char const* const file = "entry_decorators.cpp";

// Reports an assertion straight to the framework, without a macro, so that the caller chooses the
// text and the line. A false ok counts as a failed check.
void check(bool ok, char const* text, std::uint64_t line) {
    tt::report_assertion(vexil::test_tools::assertion_result(ok), vexil::lazy_ostream::instance() << text, file,
                         line, tt::tl_check, tt::ct_pred, 0);
}

// Every body takes a little time, so that each finished case reports a testing time.
void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The name is captured by value because the returned function runs long after this call, when the
// parameter is gone.
std::function<void()> printing(std::string name) {
    return [name] {
        pause();
        check(true, "true", 40);
        std::cout << name << std::endl;
    };
}

void expected_body() {
    pause();
    check(false, "2 == 3", 50);
}

void fails_body() {
    pause();
    check(false, "1 == 2", 51);
}

// Returns a false result that carries its reason as a message. The id is ignored, so the answer is
// the same for whichever unit asks.
vexil::test_tools::assertion_result not_ready(ut::test_unit_id) {
    vexil::test_tools::assertion_result r(false);
    r.message() << "not ready";
    return r;
}

// Objects in one file are initialised from top to bottom, so each collector must stand above the
// registrar that takes it.
collector_t& d_first = *ut::depends_on("third");
auto_test_unit_registrar r_first(new ut::test_case("first", file, 10, printing("first")), d_first);
collector_t& d_second = *ut::label("fast");
auto_test_unit_registrar r_second(new ut::test_case("second", file, 11, printing("second")), d_second);
collector_t& d_third = *ut::label("fast");
auto_test_unit_registrar r_third(new ut::test_case("third", file, 12, printing("third")), d_third);
// The number matches the single failing check in expected_body; change both together.
collector_t& d_expected = *ut::expected_failures(1);
auto_test_unit_registrar r_expected(new ut::test_case("expected", file, 13, &expected_body), d_expected);
auto_test_unit_registrar r_fails(new ut::test_case("fails", file, 14, &fails_body), collector_t::instance());
collector_t& d_dependent = *ut::depends_on("fails");
auto_test_unit_registrar r_dependent(new ut::test_case("dependent", file, 15, printing("dependent")), d_dependent);
collector_t& d_guarded = *ut::precondition(&not_ready);
auto_test_unit_registrar r_guarded(new ut::test_case("guarded", file, 16, printing("guarded")), d_guarded);
collector_t& d_off = *ut::disabled();
auto_test_unit_registrar r_off(new ut::test_case("off", file, 17, printing("off")), d_off);

// Nothing is left to set up here, since the registrars have already run during static
// initialisation, before main.
bool init() { return true; }

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
