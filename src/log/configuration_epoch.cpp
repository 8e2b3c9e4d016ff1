// The configuration epoch and the armed passed-assertion shortcut it turns off.
#include "log/configuration_epoch.hpp"

#include "execution_monitor/tool_lock.hpp"

namespace vexil {
namespace unit_test {
namespace ut_detail {

namespace {
// Both changed and read under the tool lock; the block's flag is also read,
// without the lock, by the passed checks of its own thread.
std::uint64_t s_epoch = 1;
test_tools::tt_detail::passed_shortcut_block* s_armed = nullptr;
}  // namespace

std::uint64_t current_configuration_epoch() noexcept {
    framework::impl::tool_lock const lock;
    return s_epoch;
}

void configuration_changed() noexcept {
    framework::impl::tool_lock const lock;
    ++s_epoch;
    if (s_armed) __atomic_store_n(&s_armed->armed, false, __ATOMIC_RELAXED);
}

void set_armed_shortcut(test_tools::tt_detail::passed_shortcut_block* block) noexcept {
    framework::impl::tool_lock const lock;
    s_armed = block;
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil
