// Handlers kept in place between the guarded calls of a batch: each call still
// runs with exactly the dispositions an unbatched call would have, and the
// process gets back what it had when the batch ends.
#include "execution_monitor/signal_handler.hpp"

#include <vexil/test/execution_monitor.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <signal.h>
#include <unistd.h>

using vexil::execution_exception;
using vexil::execution_monitor;
using vexil::detail::signal_batch;

namespace {

int const kept_signals[] = {SIGILL, SIGSEGV, SIGBUS, SIGABRT};

void* handler_of(int sig) {
    struct sigaction sa {};
    EXPECT_EQ(::sigaction(sig, nullptr, &sa), 0);
    return (sa.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(sa.sa_sigaction)
                                      : reinterpret_cast<void*>(sa.sa_handler);
}

void* jumping() { return reinterpret_cast<void*>(&vexil_execution_monitor_jumping_signal_handler); }

bool stack_enabled() {
    stack_t current{};
    EXPECT_EQ(::sigaltstack(nullptr, &current), 0);
    return !(current.ss_flags & SS_DISABLE);
}

int run(execution_monitor& m, std::function<int()> const& f) {
    try {
        return m.execute(f);
    } catch (execution_exception const& e) {
        return -static_cast<int>(e.code());
    }
}

void own_handler(int) {}

// What a call of m sees: the handler of sig and whether an alternate stack is in force.
struct seen_by_call {
    void* handler = nullptr;
    bool stack = false;
};

seen_by_call seen_during(execution_monitor& m, int sig) {
    seen_by_call seen;
    bool ran = false;
    run(m, [&] {
        seen.handler = handler_of(sig);
        seen.stack = stack_enabled();
        ran = true;
        return 0;
    });
    EXPECT_TRUE(ran);
    return seen;
}

class SignalBatch : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever happened inside, nothing of the batch is left behind.
        for (int sig : kept_signals) EXPECT_EQ(handler_of(sig), reinterpret_cast<void*>(SIG_DFL)) << sig;
        EXPECT_FALSE(stack_enabled());
        EXPECT_FALSE(signal_batch::active());
    }
};

TEST_F(SignalBatch, HandlersStayBetweenCallsAndGoWhenTheBatchEnds) {
    execution_monitor m;
    {
        signal_batch const batch;
        for (int i = 0; i < 3; ++i) {
            void* during = nullptr;
            bool stack_during = false;
            EXPECT_EQ(run(m, [&] {
                          during = handler_of(SIGSEGV);
                          stack_during = stack_enabled();
                          return 7;
                      }),
                      7);
            EXPECT_EQ(during, jumping());
            EXPECT_TRUE(stack_during);
            // Kept in place between calls.
            EXPECT_EQ(handler_of(SIGSEGV), jumping());
        }
        // A fault is still caught by the kept handler, and the next call works.
        EXPECT_EQ(run(m, [] { return ::raise(SIGABRT); }), -static_cast<int>(execution_exception::system_error));
        EXPECT_EQ(run(m, [] { return 1; }), 1);
    }
    EXPECT_EQ(handler_of(SIGSEGV), reinterpret_cast<void*>(SIG_DFL));
}

TEST_F(SignalBatch, AHandlerInstalledByACallDoesNotReachTheNextCall) {
    execution_monitor m;
    signal_batch const batch;
    run(m, [] {
        ::signal(SIGSEGV, &own_handler);
        return 0;
    });
    void* next = nullptr;
    run(m, [&next] {
        next = handler_of(SIGSEGV);
        return 0;
    });
    EXPECT_EQ(next, jumping());
}

TEST_F(SignalBatch, ACallWithoutSystemErrorsSeesTheOriginalDispositions) {
    execution_monitor m;
    signal_batch const batch;
    run(m, [] { return 0; });
    m.p_catch_system_errors = false;
    m.p_use_alt_stack = false;
    seen_by_call const seen = seen_during(m, SIGBUS);
    EXPECT_EQ(seen.handler, reinterpret_cast<void*>(SIG_DFL));
    EXPECT_FALSE(seen.stack);
}

TEST_F(SignalBatch, FlushRestoresAtOnceAndAProgramHandlerIsLeftAlone) {
    execution_monitor m;
    signal_batch const batch;
    run(m, [] { return 0; });
    signal_batch::flush();
    EXPECT_EQ(handler_of(SIGILL), reinterpret_cast<void*>(SIG_DFL));
    EXPECT_FALSE(stack_enabled());

    // A handler of the program's own set between calls stays in force during the next ones.
    struct sigaction own {}, saved{};
    own.sa_handler = &own_handler;
    ASSERT_EQ(::sigaction(SIGABRT, &own, &saved), 0);
    for (int i = 0; i < 2; ++i) {
        void* during = nullptr;
        run(m, [&during] {
            during = handler_of(SIGABRT);
            return 0;
        });
        EXPECT_EQ(during, reinterpret_cast<void*>(&own_handler));
    }
    signal_batch::flush();
    EXPECT_EQ(handler_of(SIGABRT), reinterpret_cast<void*>(&own_handler));
    ::sigaction(SIGABRT, &saved, nullptr);
}

TEST_F(SignalBatch, AKeptStackIsTheThreadsAndOutlivesTheMonitorThatUsedIt) {
    signal_batch const batch;
    {
        execution_monitor m;
        run(m, [] { return 0; });
    }
    stack_t current{};
    ASSERT_EQ(::sigaltstack(nullptr, &current), 0);
    EXPECT_FALSE(current.ss_flags & SS_DISABLE);
    EXPECT_EQ(current.ss_sp, vexil::detail::thread_alt_stack());
    // Still usable by the next monitor: a fault is reported, not fatal.
    execution_monitor next;
    EXPECT_EQ(run(next, [] { return ::raise(SIGABRT); }), -static_cast<int>(execution_exception::system_error));
}

// Calls of library code alone (the library's observers) leave the kept
// handlers as they are; whatever follows them is guarded as before.
TEST_F(SignalBatch, AfterLibraryCallsTheHandlersAreInForceAndACallThatReplacesOneIsUndone) {
    execution_monitor m;
    signal_batch const batch;
    {
        signal_batch::library_calls const library;
        for (int i = 0; i < 3; ++i) {
            seen_by_call const seen = seen_during(m, SIGSEGV);
            EXPECT_EQ(seen.handler, jumping());
            EXPECT_TRUE(seen.stack);
        }
    }
    // Test code after them: ours in force, and what it changes does not last.
    EXPECT_EQ(run(m, [] {
                  if (handler_of(SIGBUS) != jumping() || !stack_enabled()) return 1;
                  ::signal(SIGBUS, &own_handler);
                  stack_t off{};
                  off.ss_flags = SS_DISABLE;
                  ::sigaltstack(&off, nullptr);
                  return 0;
              }),
              0);
    seen_by_call const seen = seen_during(m, SIGBUS);
    EXPECT_EQ(seen.handler, jumping());
    EXPECT_TRUE(seen.stack);
    // A fault after library calls is caught by the handler they left in place.
    {
        signal_batch::library_calls const library;
        run(m, [] { return 0; });
    }
    EXPECT_EQ(run(m, [] { return ::raise(SIGABRT); }), -static_cast<int>(execution_exception::system_error));
}

TEST_F(SignalBatch, ALibraryCallWithOtherSettingsInstallsWhatItNeeds) {
    execution_monitor m;
    signal_batch const batch;
    signal_batch::library_calls const library;
    run(m, [] { return 0; });
    // Without the alternate stack the kept handler (which runs on it) is not reused as it is.
    m.p_use_alt_stack = false;
    struct sigaction during {};
    run(m, [&during] { return ::sigaction(SIGSEGV, nullptr, &during); });
    EXPECT_EQ(reinterpret_cast<void*>(during.sa_sigaction), jumping());
    EXPECT_FALSE(during.sa_flags & SA_ONSTACK);
    m.p_use_alt_stack = true;
    run(m, [&during] { return ::sigaction(SIGSEGV, nullptr, &during); });
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
}

TEST_F(SignalBatch, NestedCallsLeaveTheOuterHandlersInPlace) {
    execution_monitor outer, inner;
    signal_batch const batch;
    void* after_inner = nullptr;
    run(outer, [&] {
        run(inner, [] { return 0; });
        after_inner = handler_of(SIGSEGV);
        return 0;
    });
    EXPECT_EQ(after_inner, jumping());
}

}  // namespace

namespace {

bool blocked(int sig) {
    sigset_t mask;
    EXPECT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
    return ::sigismember(&mask, sig) == 1;
}

void set_blocked(int sig, bool block) {
    sigset_t one;
    ::sigemptyset(&one);
    ::sigaddset(&one, sig);
    EXPECT_EQ(::pthread_sigmask(block ? SIG_BLOCK : SIG_UNBLOCK, &one, nullptr), 0);
}

}  // namespace

// Calls that catch nothing install no handler and leave the mask unread; what
// such a body changes is still set right for the next guarded call.
TEST_F(SignalBatch, AGuardedCallAfterCallsThatCatchNothingHasItsHandlersStackAndMask) {
    execution_monitor m;
    signal_batch const batch;
    run(m, [] { return 0; });
    m.p_catch_system_errors = false;
    seen_by_call const unguarded = seen_during(m, SIGSEGV);
    EXPECT_EQ(unguarded.handler, reinterpret_cast<void*>(SIG_DFL));
    EXPECT_TRUE(unguarded.stack);
    run(m, [] {
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
        set_blocked(SIGABRT, true);
        return 0;
    });

    m.p_catch_system_errors = true;
    void* during = nullptr;
    bool stack_during = false;
    bool abrt_blocked_during = true;
    run(m, [&] {
        during = handler_of(SIGABRT);
        stack_during = stack_enabled();
        abrt_blocked_during = blocked(SIGABRT);
        return 0;
    });
    EXPECT_EQ(during, jumping());
    EXPECT_TRUE(stack_during);
    EXPECT_FALSE(abrt_blocked_during);
    // Blocked again at the close, as the body left it.
    EXPECT_TRUE(blocked(SIGABRT));
    EXPECT_EQ(run(m, [] { return ::raise(SIGABRT); }), -static_cast<int>(execution_exception::system_error));
    set_blocked(SIGABRT, false);
}

// An inner call that catches nothing is still the target of the outer
// handlers' jump, and gets back the mask it started with.
TEST_F(SignalBatch, AFaultInANestedCallThatCatchesNothingRestoresItsMask) {
    execution_monitor outer, inner;
    inner.p_catch_system_errors = false;
    signal_batch const batch;
    int inner_result = 0;
    bool usr1_blocked_after = true;
    EXPECT_EQ(run(outer, [&] {
                  inner_result = run(inner, [] {
                      set_blocked(SIGUSR1, true);
                      return ::raise(SIGABRT);
                  });
                  usr1_blocked_after = blocked(SIGUSR1);
                  return 3;
              }),
              3);
    EXPECT_EQ(inner_result, -static_cast<int>(execution_exception::system_error));
    EXPECT_FALSE(usr1_blocked_after);
    EXPECT_FALSE(blocked(SIGABRT));
}
