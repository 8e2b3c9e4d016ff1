#ifndef VEXIL_TEST_SRC_EXECUTION_MONITOR_TOOL_LOCK_HPP
#define VEXIL_TEST_SRC_EXECUTION_MONITOR_TOOL_LOCK_HPP

// Test code may call the tools (assertions, messages, checkpoints) from any
// thread. One recursive lock makes each entry, and each observer notification
// of the thread that runs the tree, whole: held from the start of an entry to
// the end of its notifications, so that entries of different threads never
// interleave and every count is exact.
#include "execution_monitor/signal_handler.hpp"

#include <atomic>
#include <cstdint>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

// Taken several times per test case by the run thread, nearly always
// uncontended and often already held: re-entry is a compare, a first lock one
// exchange. Waiters spin, then yield. Trivially destructible, so usable until
// the process is gone (a detached thread may reach it during program exit).
class tool_mutex_type {
public:
    // Taking and giving back the lock are each one atomic step on the owner
    // word, so that a jump out of a signal handler (a time-out) at any point
    // leaves it either held by this thread or free: never held by no one.
    // Holding it is a critical section: a time-out or a termination signal
    // waits until the outermost hold ends.
    void lock() noexcept {
        vexil::detail::enter_critical_section();
        std::uintptr_t const self = this_thread_tag();
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        std::uintptr_t expected = 0;
        if (!m_owner.compare_exchange_strong(expected, self, std::memory_order_acquire)) wait_and_lock(self);
        m_depth = 1;
    }
    void unlock() noexcept {
        if (--m_depth == 0) m_owner.store(0, std::memory_order_release);
        vexil::detail::leave_critical_section();
    }

    // How deeply the calling thread holds the lock (0: not at all). Owned with
    // a depth of 0 is a jump between the two steps of lock() or of unlock():
    // held once.
    unsigned depth_held() const noexcept {
        if (m_owner.load(std::memory_order_relaxed) != this_thread_tag()) return 0;
        return m_depth == 0 ? 1 : m_depth;
    }
    // Back to the given depth of the calling thread, after a jump out of a
    // guarded call skipped the unlocks of the scopes it left.
    // The jump restored the critical-section depth already.
    void unwind_to(unsigned depth) noexcept {
        unsigned const held = depth_held();
        if (held <= depth) return;
        m_depth = depth;
        if (depth == 0) m_owner.store(0, std::memory_order_release);
    }

private:
    static std::uintptr_t this_thread_tag() noexcept;
    void wait_and_lock(std::uintptr_t self) noexcept;

    std::atomic<std::uintptr_t> m_owner{0};  // 0: free
    unsigned m_depth = 0;                    // changed by the owner only; 0 whenever free
};

tool_mutex_type& tool_mutex();

class tool_lock {
public:
    tool_lock() : m_mutex(tool_mutex()) { m_mutex.lock(); }
    ~tool_lock() { m_mutex.unlock(); }
    tool_lock(tool_lock const&) = delete;
    tool_lock& operator=(tool_lock const&) = delete;

private:
    tool_mutex_type& m_mutex;
};

// The thread that runs the test tree: the one that last initialized the
// framework or started a run. True on every thread before either happened.
bool on_run_thread();
void set_run_thread();

// Whether tools called from a thread other than the run thread are taken:
// while a run is in progress. Read and changed under the tool lock.
bool foreign_tools_open();
void set_foreign_tools_open(bool open);
// Whether a tool called on this thread is taken: always on the run thread,
// on others while a run is in progress. Asked under the tool lock.
inline bool tools_taken_here() { return on_run_thread() || foreign_tools_open(); }

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
