#ifndef VEXIL_TEST_SRC_LOG_CONFIGURATION_EPOCH_HPP
#define VEXIL_TEST_SRC_LOG_CONFIGURATION_EPOCH_HPP

// The one point through which everything the passed-assertion shortcut
// depends on changes: the log's loggers, thresholds and streams, and the
// framework's observers. Each change moves the epoch; the shortcut is armed
// for one epoch and compares it on every passed assertion, so a change made
// anywhere, on any thread, turns it off without knowing who armed it.
#include <vexil/test/tools/core.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {
namespace ut_detail {

inline std::uint64_t current_configuration_epoch() noexcept {
    return __atomic_load_n(&test_tools::tt_detail::configuration_epoch, __ATOMIC_ACQUIRE);
}

// Called after the change is made, under the tool lock where there is one,
// so that an arming (which holds the lock) sees either the old configuration
// and an epoch that is about to move, or the new one and the new epoch.
inline void configuration_changed() noexcept {
    __atomic_add_fetch(&test_tools::tt_detail::configuration_epoch, 1, __ATOMIC_RELEASE);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
