// The lock that makes the tools usable from any thread.
#include "execution_monitor/tool_lock.hpp"

#include <pthread.h>
#include <sched.h>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

namespace {
// Trivially destructible, so valid until the process is gone.
tool_mutex_type s_tool_mutex;
std::atomic<bool> s_run_thread_known{false};
std::atomic<pthread_t> s_run_thread{};
bool s_foreign_open = false;

// Its address tells the threads apart at the cost of one thread-pointer read.
__thread char t_thread_tag __attribute__((tls_model("initial-exec")));
}  // namespace

std::uintptr_t tool_mutex_type::this_thread_tag() noexcept { return reinterpret_cast<std::uintptr_t>(&t_thread_tag); }

void tool_mutex_type::wait_and_lock(std::uintptr_t self) noexcept {
    for (unsigned spins = 0;; ++spins) {
        std::uintptr_t expected = 0;
        if (m_owner.load(std::memory_order_relaxed) == 0 &&
            m_owner.compare_exchange_weak(expected, self, std::memory_order_acquire))
            return;
        if (spins >= 64) sched_yield();
    }
}

tool_mutex_type& tool_mutex() { return s_tool_mutex; }

bool on_run_thread() {
    if (!s_run_thread_known.load(std::memory_order_acquire)) return true;
    return pthread_equal(s_run_thread.load(std::memory_order_relaxed), pthread_self()) != 0;
}

void set_run_thread() {
    s_run_thread.store(pthread_self(), std::memory_order_relaxed);
    s_run_thread_known.store(true, std::memory_order_release);
}

bool foreign_tools_open() { return s_foreign_open; }

void set_foreign_tools_open(bool open) {
    tool_lock const lock;
    s_foreign_open = open;
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
