// Asynchronous interruptions at safe points: a time-out that lands in a
// framework critical section waits for its end, one that lands in the C
// library is retried and, past the grace period, still ends a blocked body;
// a termination signal leaves the body as a fatal error and a second one
// ends the process.
#include <vexil/test/execution_monitor.hpp>

#include "execution_monitor/signal_handler.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

using vexil::execution_exception;
using vexil::execution_monitor;
namespace detail = vexil::detail;
using ee = vexil::execution_exception;

namespace {

struct reported {
    int code;
    std::string what;
};

std::optional<reported> run_guarded(execution_monitor& m, std::function<int()> const& f) {
    try {
        m.execute(f);
        return std::nullopt;
    } catch (execution_exception const& e) {
        return reported{static_cast<int>(e.code()), e.what().str()};
    }
}

double seconds_since(timespec const& start) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

timespec now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

char const* const timeout_text = "signal: SIGALRM (timeout while executing function)";

}  // namespace

TEST(RuntimeText, TellsTheRuntimeFromTheProgram) {
    detail::prepare_interruptions();
    // The C library's and the C++ runtime's code, and this program's own.
    EXPECT_TRUE(detail::in_runtime_text(reinterpret_cast<std::uintptr_t>(&::write)));
    EXPECT_TRUE(detail::in_runtime_text(reinterpret_cast<std::uintptr_t>(&std::strlen)));
    EXPECT_TRUE(detail::in_runtime_text(reinterpret_cast<std::uintptr_t>(&std::terminate)));
    EXPECT_FALSE(detail::in_runtime_text(reinterpret_cast<std::uintptr_t>(&run_guarded)));
    EXPECT_FALSE(detail::in_runtime_text(0));
}

// The time-out comes while the body is inside a critical section: the section
// runs to its end, and the body is left right there.
TEST(SafePoints, ATimeOutInACriticalSectionWaitsForItsEnd) {
    execution_monitor m;
    m.p_timeout = 1;  // one second
    std::atomic<bool> section_done{false};
    std::atomic<bool> after_section{false};
    auto r = run_guarded(m, [&] {
        {
            // Until the alarm has come, and a little longer (well within the grace period).
            detail::critical_section const critical;
            timespec const start = now();
            while (!detail::s_interruption_waiting.load() && seconds_since(start) < 5) {
            }
            timespec const came = now();
            while (seconds_since(came) < 0.005) {
            }
            section_done = true;
        }
        after_section = true;
        return 0;
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, ee::timeout_error);
    EXPECT_EQ(r->what, timeout_text);
    EXPECT_TRUE(section_done) << "left in the middle of the critical section";
    EXPECT_FALSE(after_section) << "not left at the end of the critical section";
    EXPECT_EQ(detail::t_critical_depth, 0u);
}

// A body blocked in the C library (a sleep, a read, a lock) is still timed
// out: after the grace period the jump is made anyway.
TEST(SafePoints, ABodyBlockedInTheCLibraryStillTimesOut) {
    execution_monitor m;
    m.p_timeout = 1;
    struct blocking {
        char const* name;
        std::function<void()> call;
    };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    blocking const rows[] = {
        {"sleep", [] { ::sleep(30); }},
        {"read", [&fds] {
             char c;
             while (::read(fds[0], &c, 1) != 0) {
             }
         }},
        {"pause", [] {
             for (;;) ::pause();
         }},
    };
    for (blocking const& row : rows) {
        SCOPED_TRACE(row.name);
        timespec const start = now();
        auto r = run_guarded(m, [&row] {
            row.call();
            return 0;
        });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, ee::timeout_error);
        EXPECT_EQ(r->what, timeout_text);
        // Not a speed goal: the body must not outlive its limit by more than retries can explain.
        EXPECT_LT(seconds_since(start), 10.0);
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

// In a child: the termination handlers in place and jumps allowed, as during a run.
TEST(TerminationDeathTest, LeavesTheBodyAsAFatalErrorAndASecondOneEndsTheProcess) {
    struct row {
        int sig;
        char const* text;
    };
    row const rows[] = {{SIGTERM, "signal: SIGTERM \\(the test run was interrupted\\)"},
                        {SIGINT, "signal: SIGINT \\(the test run was interrupted\\)"},
                        {SIGHUP, "signal: SIGHUP \\(the test run was interrupted\\)"}};
    for (row const& rw : rows) {
        int const sig = rw.sig;
        EXPECT_EXIT(
            {
                detail::prepare_interruptions();
                detail::install_termination_handlers();
                detail::set_termination_jumps(true);
                execution_monitor m;
                auto r = run_guarded(m, [sig] {
                    ::raise(sig);
                    // Left at the next safe point, not here.
                    for (;;) {
                    }
                    return 0;
                });
                if (!r || r->code != ee::system_fatal_error) std::_Exit(3);
                std::cerr << r->what << std::endl;
                if (detail::termination_received() != sig) std::_Exit(4);
                // Completing: a second one ends the process at once.
                ::raise(sig);
                std::_Exit(5);
            },
            ::testing::KilledBySignal(sig), rw.text);
    }
}

// A termination while no jump is allowed (outside the tree) waits; the next
// guarded call, once jumps are allowed, does not start its body.
TEST(TerminationDeathTest, WaitsForTheNextGuardedCallWhenNoneCanTakeIt) {
    EXPECT_EXIT(
        {
            detail::prepare_interruptions();
            detail::install_termination_handlers();
            ::raise(SIGTERM);
            if (detail::termination_received() != SIGTERM) std::_Exit(3);
            detail::set_termination_jumps(true);
            execution_monitor m;
            bool ran = false;
            auto r = run_guarded(m, [&ran] {
                ran = true;
                return 0;
            });
            if (ran || !r) std::_Exit(4);
            std::cerr << r->what << std::endl;
            detail::end_by_signal(detail::termination_received());
        },
        ::testing::KilledBySignal(SIGTERM), "signal: SIGTERM \\(the test run was interrupted\\)");
}

// Nothing ever takes it (no guarded call comes): the process still ends by
// the signal after the deadline, it does not wait forever.
TEST(TerminationDeathTest, EndsTheProcessWhenNothingTakesItBeforeTheDeadline) {
    EXPECT_EXIT(
        {
            detail::prepare_interruptions();
            detail::install_termination_handlers();
            ::raise(SIGTERM);
            timespec const start = now();
            while (seconds_since(start) < 60) ::sleep(1);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}
