#ifndef VEXIL_TEST_SRC_LOG_CONFIGURATION_EPOCH_HPP
#define VEXIL_TEST_SRC_LOG_CONFIGURATION_EPOCH_HPP

// The one point through which everything the passed-assertion shortcut
// depends on changes: the log's loggers, thresholds and streams, and the
// framework's observers. Each change moves the epoch and turns off the
// shortcut armed for the running body, whatever thread it is made on; the
// shortcut is armed for one epoch and is never turned back on in another.
#include <vexil/test/tools/core.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// Read under the tool lock by whoever arms the shortcut or publishes its
// conditions again, together with the configuration the epoch stands for.
std::uint64_t current_configuration_epoch() noexcept;

// Called once the change is made. Takes the tool lock, so that an arming
// (which holds it) sees either the old configuration and an epoch that is
// about to move, or the new one and the new epoch.
void configuration_changed() noexcept;

// The block armed for the running body (or none), for a change made on
// another thread; set by its owner under the tool lock.
void set_armed_shortcut(test_tools::tt_detail::passed_shortcut_block* block) noexcept;

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
