// The memory reserve of a run.
#include "framework/memory_reserve.hpp"

#include <atomic>
#include <cstddef>
#include <new>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

namespace {

// Enough for the report, the closing of the log documents and the JUnit document.
constexpr std::size_t reserve_size = std::size_t{4} << 20;
// What the framework needs free to go on as usual after a case.
constexpr std::size_t probe_size = std::size_t{1} << 20;

char* s_reserve = nullptr;
std::atomic<bool> s_failed{false};
bool s_active = false;

// The new handler: notes the failure and fails as if there were none. The
// reserve is never handed to test code: it is the framework's, for the end.
void on_allocation_failure() {
    s_failed = true;
    throw std::bad_alloc();
}

}  // namespace

memory_reserve_scope::memory_reserve_scope() {
    if (s_active || std::get_new_handler()) return;
    s_reserve = new (std::nothrow) char[reserve_size];
    if (!s_reserve) return;
    s_failed = false;
    std::set_new_handler(&on_allocation_failure);
    s_active = true;
}

memory_reserve_scope::~memory_reserve_scope() {
    if (!s_active) return;
    if (std::get_new_handler() == &on_allocation_failure) std::set_new_handler(nullptr);
    delete[] s_reserve;
    s_reserve = nullptr;
    s_active = false;
}

bool memory_exhausted_and_held() {
    if (!s_active || !s_failed.load(std::memory_order_relaxed) || !s_failed.exchange(false)) return false;
    if (char* const probe = new (std::nothrow) char[probe_size]) {
        delete[] probe;
        return false;
    }
    // Held: the reserve goes to what is left of the run.
    delete[] s_reserve;
    s_reserve = nullptr;
    return true;
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
