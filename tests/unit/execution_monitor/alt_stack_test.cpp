// The alternate signal stack is the thread's: one mapping shared by every
// monitor on a thread, resident only once a handler has run on it, and given
// back when the thread ends.
#include <vexil/test/execution_monitor.hpp>

#include "execution_monitor/signal_handler.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

using vexil::execution_exception;
using vexil::execution_monitor;

namespace {

constexpr std::size_t stack_size = execution_monitor::alt_stack_size;

// The alternate stack in force during a guarded call of m (null: none).
void* stack_during_call(execution_monitor& m) {
    void* seen = nullptr;
    m.execute([&seen] {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) seen = current.ss_sp;
        return 0;
    });
    return seen;
}

std::size_t resident_pages(void* begin) {
    std::size_t const page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in_core(stack_size / page);
    EXPECT_EQ(::mincore(begin, stack_size, in_core.data()), 0);
    std::size_t n = 0;
    for (unsigned char c : in_core) n += c & 1u;
    return n;
}

bool mapped(void* begin) {
    unsigned char in_core[1];
    return ::mincore(begin, 1, in_core) == 0 || errno != ENOMEM;
}

volatile int g_never = -1;

// Overflows the stack it runs on (a thread's: bounded), whatever the optimiser does.
__attribute__((noinline)) int recurse(volatile char* outer, int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    frame[sizeof frame - 1] = outer ? outer[0] : 0;
    if (depth == g_never) return 0;
    return recurse(frame, depth + 1) + frame[0];
}

}  // namespace

TEST(ThreadAltStack, EveryMonitorOfAThreadRunsOnTheSameStackAndAnotherThreadOnItsOwn) {
    execution_monitor first, second;
    void* const here = stack_during_call(first);
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(stack_during_call(second), here);
    EXPECT_EQ(here, vexil::detail::thread_alt_stack());

    void* there = nullptr;
    std::thread([&there] {
        execution_monitor m;
        there = stack_during_call(m);
    }).join();
    EXPECT_NE(there, nullptr);
    EXPECT_NE(there, here);
}

TEST(ThreadAltStack, NoPageIsResidentUntilAHandlerRunsOnIt) {
    execution_monitor m;
    void* const stack = stack_during_call(m);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(resident_pages(stack), 0u);
    // A handler on it (the signal is delivered while the call runs): now used.
    EXPECT_THROW(m.execute([] { return ::raise(SIGABRT); }), execution_exception);
    EXPECT_GT(resident_pages(stack), 0u);
}

TEST(ThreadAltStack, AThreadsStackIsGivenBackWhenItEndsAndItsOverflowIsReported) {
    void* stack = nullptr;
    execution_exception::error_code code = execution_exception::no_error;
    std::thread([&] {
        execution_monitor m;
        stack = stack_during_call(m);
        try {
            m.execute([] { return recurse(nullptr, 0); });
        } catch (execution_exception const& e) {
            code = e.code();
        }
    }).join();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(code, execution_exception::system_fatal_error);
    EXPECT_FALSE(mapped(stack));
}

TEST(ThreadAltStack, WithoutTheAlternateStackNoneIsInForce) {
    execution_monitor m;
    m.p_use_alt_stack = false;
    EXPECT_EQ(stack_during_call(m), nullptr);
}
