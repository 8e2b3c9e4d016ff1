// The lock that makes the tools usable from any thread.
#include "framework/tool_lock.hpp"

#include <atomic>
#include <new>
#include <pthread.h>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

namespace {
// Trivially destructible, so valid until the process is gone.
std::atomic<bool> s_run_thread_known{false};
std::atomic<pthread_t> s_run_thread{};
bool s_foreign_open = false;
}  // namespace

std::recursive_mutex& tool_mutex() {
    alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
    static std::recursive_mutex* const mutex = new (storage) std::recursive_mutex();
    return *mutex;
}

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
