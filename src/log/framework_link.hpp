#ifndef VEXIL_TEST_SRC_LOG_FRAMEWORK_LINK_HPP
#define VEXIL_TEST_SRC_LOG_FRAMEWORK_LINK_HPP

// What the log and the results tell the run, and ask of it: declared here,
// below the framework, and defined by the framework (the passed-assertion
// shortcut's per-thread conditions, the shards), except
// log_allows_passed_shortcut, which the log defines for the shortcut. A change
// of configuration goes through log/configuration_epoch.hpp instead. The layers below include this instead of the
// framework's own headers.
#include <vexil/test/test_tree.hpp>

#include <ios>

namespace vexil {
namespace test_tools {
namespace tt_detail {
// What the log says about its enabled loggers' streams, in the stream's own
// types; turned into the published block (passed_shortcut_block) on arming.
struct passed_shortcut_state {
    static constexpr unsigned max_streams = 4;

    struct stream_check {
        std::ios_base const* stream;  // the state lives in the (virtual) base
        std::ios_base::fmtflags flags;
        std::streamsize precision;
        std::streamsize width;
    };

    unsigned stream_count;
    stream_check streams[max_streams];
};
}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {
namespace framework {
namespace impl {

// A log entry is open (the next one would close it) or closed again.
void passed_shortcut_entry_open(bool open);
// Whether context frames that the next entry would drop exist.
void passed_shortcut_dropped_frames(bool pending);
// Hands the passed assertions counted so far on this thread to the case's
// results, for a reader of the results while the body runs.
void passed_shortcut_flush();

// Whether the case belongs to another shard of this run: the documents of
// this shard leave it out instead of listing it as skipped.
bool in_other_shard(test_unit_id id);

}  // namespace impl
}  // namespace framework

namespace ut_detail {
// Fills in the enabled loggers' streams and the format state each entry
// restores; false when some logger takes passed assertions, an entry is open,
// or there are more enabled loggers than the shortcut checks.
bool log_allows_passed_shortcut(test_tools::tt_detail::passed_shortcut_state& s);
}  // namespace ut_detail

}  // namespace unit_test
}  // namespace vexil

#endif
