// White-box tests of the test case monitor: its configuration from the parameters and
// the translation of execution errors into outcomes and notifications.
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_monitor.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ut = vexil::unit_test;
namespace fw = vexil::unit_test::framework;
namespace rc = vexil::unit_test::runtime_config;
using vexil::execution_exception;

namespace {

// Runs small functions through the test case monitor and checks the outcome it returns, the
// settings it used and the notifications it sent. Settings travel from the argument store into the
// monitor's public fields on each execution, so a test writes them first and then executes. The
// translation test runs its table inside a real framework run, where an observer appends events to
// a shared list that is cleared before each row. The last test lets a signal through and therefore
// needs a child process.
ut::unit_test_monitor_t& unit_test_monitor = ut::unit_test_monitor_t::instance();

// Writes straight to the argument store, with no command line involved. The monitor's fields
// change only at its next execution.
void set_monitor_parameters(bool catch_sys, bool auto_dbg, bool alt_stack, bool fpe) {
    rc::argument_store().set<bool>(rc::vxrt_catch_sys_errors, catch_sys);
    rc::argument_store().set<bool>(rc::vxrt_auto_start_dbg, auto_dbg);
    rc::argument_store().set<bool>(rc::vxrt_use_alt_stack, alt_stack);
    rc::argument_store().set<bool>(rc::vxrt_detect_fp_except, fpe);
}

// The second call flips every setting of the first, so a value cached from the first call would
// fail.
TEST(monitor_configuration_test, parameters_are_read_again_on_every_call) {
    set_monitor_parameters(false, true, false, true);
    bool ran = false;
    EXPECT_EQ(unit_test_monitor.execute_and_translate([&ran] { ran = true; }, 7), ut::outcome_ok);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(unit_test_monitor.p_catch_system_errors);
    EXPECT_TRUE(unit_test_monitor.p_auto_start_dbg);
    EXPECT_FALSE(unit_test_monitor.p_use_alt_stack);
    // The parameter is a bool but the monitor keeps a number: true becomes 1 here, false becomes 0
    // below.
    EXPECT_EQ(unit_test_monitor.p_detect_fp_exceptions, 1u);
    EXPECT_EQ(unit_test_monitor.p_timeout, 7u);

    set_monitor_parameters(true, false, true, false);
    EXPECT_EQ(unit_test_monitor.execute_and_translate([] {}, 0), ut::outcome_ok);
    EXPECT_TRUE(unit_test_monitor.p_catch_system_errors);
    EXPECT_FALSE(unit_test_monitor.p_auto_start_dbg);
    EXPECT_TRUE(unit_test_monitor.p_use_alt_stack);
    EXPECT_EQ(unit_test_monitor.p_detect_fp_exceptions, 0u);
    EXPECT_EQ(unit_test_monitor.p_timeout, 0u);
}

// ---------------------------------------------------------------- translation

std::vector<std::string> g_events;

// Both notifications go into one list, so their order is checked too: "caught" must come before
// "aborted".
struct recorder : ut::test_observer {
    void exception_caught(execution_exception const& ex) override {
        g_events.push_back("caught " + std::to_string(ex.code()));
    }
    void test_unit_aborted(ut::test_unit const& tu) override { g_events.push_back("aborted " + tu.name); }
    int priority() override { return 5; }
};

// One execution: body and budget are the arguments, outcome and events what must come back. An
// empty events list means that no notification is allowed.
struct row {
    char const* what;
    std::function<void()> body;
    std::uint64_t budget;
    ut::monitor_outcome outcome;
    std::vector<std::string> events;
};

// Throws the monitor's own exception type with a chosen code, which tests the mapping of codes
// apart from the detection of real faults.
void throw_code(execution_exception::error_code ec) {
    throw execution_exception(ec, "made up", execution_exception::location());
}

// The undefined-behaviour sanitizer must let the fault reach the signal handler.
__attribute__((no_sanitize("undefined"))) void read_null() {
    // The volatile pointer stops the compiler from assuming its null value, and the volatile
    // access below forces the load to happen.
    int* volatile p = nullptr;
    int volatile v = *p;
    (void)v;
}

// Busy waiting uses up processor time as well as elapsed time. The end time bounds the loop, so
// the test finishes even if no timeout interrupts it.
void spin_for_seconds(int s) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(s);
    while (std::chrono::steady_clock::now() < end) {
    }
}

TEST(monitor_translation_test, error_codes_become_outcomes_with_one_notification_each) {
    static char const* const argv0[] = {"monitor_test", nullptr};
    int argc = 1;
    rc::init(argc, const_cast<char**>(argv0));
    // Comes after init(), so that initialization cannot overwrite these values. System errors must
    // be caught for the rows that raise real signals.
    set_monitor_parameters(true, false, true, false);
    ut::results_reporter::set_level(ut::report_none);

    std::vector<std::string> const none;
    std::vector<std::string> const both205 = {"caught 205", "aborted probe"};
    // Outcome and notification are independent: no_error gives outcome_ok but still notifies,
    // while execution_aborted gives outcome_ok in silence. An undeclared code such as 7 falls back
    // to outcome_unexpected_exception and is reported unchanged.
    std::vector<row> const rows = {
        {"normal return", [] {}, 0, ut::outcome_ok, none},
        {"silent abort", [] { throw vexil::execution_aborted(); }, 0, ut::outcome_ok, none},
        {"standard exception", [] { throw std::runtime_error("boom"); }, 0, ut::outcome_unexpected_exception,
         both205},
        {"no_error", [] { throw_code(execution_exception::no_error); }, 0, ut::outcome_ok,
         {"caught 0", "aborted probe"}},
        {"user_error", [] { throw_code(execution_exception::user_error); }, 0, ut::outcome_unexpected_exception,
         {"caught 200", "aborted probe"}},
        {"cpp_exception_error", [] { throw_code(execution_exception::cpp_exception_error); }, 0,
         ut::outcome_unexpected_exception, both205},
        {"system_error", [] { throw_code(execution_exception::system_error); }, 0, ut::outcome_system_error,
         {"caught 210", "aborted probe"}},
        {"timeout_error", [] { throw_code(execution_exception::timeout_error); }, 0, ut::outcome_timeout,
         {"caught 215", "aborted probe"}},
        {"user_fatal_error", [] { throw_code(execution_exception::user_fatal_error); }, 0,
         ut::outcome_fatal_error, {"caught 220", "aborted probe"}},
        {"system_fatal_error", [] { throw_code(execution_exception::system_fatal_error); }, 0,
         ut::outcome_fatal_error, {"caught 225", "aborted probe"}},
        {"unknown code", [] { throw_code(static_cast<execution_exception::error_code>(7)); }, 0,
         ut::outcome_unexpected_exception, {"caught 7", "aborted probe"}},
        {"null pointer read", &read_null, 0, ut::outcome_fatal_error, {"caught 225", "aborted probe"}},
        {"abort signal", [] { std::raise(SIGABRT); }, 0, ut::outcome_system_error, {"caught 210", "aborted probe"}},
        {"budget exceeded", [] { spin_for_seconds(5); }, 1, ut::outcome_timeout, {"caught 215", "aborted probe"}},
    };

    std::vector<ut::monitor_outcome> outcomes;
    std::vector<std::vector<std::string>> events;
    // Notifications name the current unit, which only the executor sets: run the
    // table from inside a test body.
    ut::test_case* probe = new ut::test_case("probe", [&] {
        for (row const& r : rows) {
            // Cleared for each row, so the copy saved below holds only that row's events.
            g_events.clear();
            outcomes.push_back(unit_test_monitor.execute_and_translate(r.body, r.budget));
            events.push_back(g_events);
        }
    });
    // The probe must join the tree before the setup phase is finalized. Its body refers to local
    // variables by reference, which works because run() returns before they go out of scope.
    fw::master_test_suite().add(probe);
    recorder rec;
    fw::register_observer(rec);
    fw::finalize_setup_phase();
    fw::run();
    // The observer is a local object and has to be removed before it is destroyed. This is done
    // ahead of the ASSERT below, which leaves the function when it fails.
    fw::deregister_observer(rec);

    // Guards the indexing below, and fails if the probe never ran or stopped partway through the
    // table.
    ASSERT_EQ(outcomes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(outcomes[i], rows[i].outcome) << rows[i].what;
        EXPECT_EQ(events[i], rows[i].events) << rows[i].what;
    }
}

TEST(monitor_translation_test, signals_pass_uncaught_when_system_errors_are_not_caught) {
    // Set before the exit statement so that they are in force in the child process. That child
    // dies of SIGABRT, while the test process survives to inspect how it ended.
    set_monitor_parameters(false, false, true, false);
    EXPECT_EXIT(unit_test_monitor.execute_and_translate([] { std::raise(SIGABRT); }, 0),
                ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
