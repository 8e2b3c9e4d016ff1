#ifndef VEXIL_TEST_SRC_FRAMEWORK_TEST_PROTOCOL_HPP
#define VEXIL_TEST_SRC_FRAMEWORK_TEST_PROTOCOL_HPP

// The test protocol of Bazel (and of any CI that sets the same variables):
// sharding of the enabled test cases, the shard status file and the
// premature-exit file. Read from the environment; no parameter of its own.
#include "log/framework_link.hpp"

#include <vexil/test/test_tree.hpp>

#include <string>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

struct shard_spec {
    unsigned total = 0;  // 0 or 1: not sharded
    unsigned index = 0;
    bool active() const { return total > 1; }
};

// TEST_TOTAL_SHARDS and TEST_SHARD_INDEX; touches TEST_SHARD_STATUS_FILE when
// sharding is asked for. Malformed values are a set-up error.
shard_spec shard_from_environment();

// Leaves enabled only this shard's part of the enabled test cases: cases are
// taken in declaration (id) order, cases tied by dependencies form one group,
// and group k goes to shard k modulo the number of shards. The same in every
// shard, whatever the run order.
void apply_shard(test_unit_id root, shard_spec const& shard);

// in_other_shard, which the documents ask, is declared in log/framework_link.hpp.

// TEST_PREMATURE_EXIT_FILE: created (exclusively) while it lives, removed when
// it is destroyed, which a process ended by a signal or by _Exit never does.
class premature_exit_marker {
public:
    premature_exit_marker();
    ~premature_exit_marker();
    premature_exit_marker(premature_exit_marker const&) = delete;
    premature_exit_marker& operator=(premature_exit_marker const&) = delete;

private:
    bool m_created;
    std::string m_path;  // as it was at the start: the environment may change
    unsigned long long m_device;
    unsigned long long m_inode;
};

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
