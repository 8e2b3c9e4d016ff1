// The shortcut of a passed assertion: its per-thread state, arming for a test
// case body, revocation and the hand-over of its count to the results.
#include "framework/passed_shortcut.hpp"

#include "framework/framework_state.hpp"
#include "log/configuration_epoch.hpp"
#include "execution_monitor/tool_lock.hpp"
#include "results/results_access.hpp"

#include <vexil/test/test_tools.hpp>

#include <algorithm>

namespace vexil {
namespace test_tools {
namespace tt_detail {
__thread passed_shortcut_block passed_shortcut __attribute__((tls_model("initial-exec"))) = {};
}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {
namespace framework {
namespace impl {

namespace {

using test_tools::tt_detail::passed_shortcut_block;
using test_tools::tt_detail::passed_shortcut_state;
using test_tools::tt_detail::passed_shortcut_stream;

static_assert(passed_shortcut_block::max_streams == passed_shortcut_state::max_streams,
              "the published block holds every stream the log describes");

// Where a stream keeps its format state, for a reader that has no stream
// type: the members are the standard library's own, reached as a derived
// class may. The reader expects precision, width and flags side by side (as
// libstdc++ keeps them); any other layout leaves the shortcut off.
#if defined(__GLIBCXX__)
struct stream_fields : std::ios_base {
    static constexpr fmtflags std::ios_base::*flags_member = &stream_fields::_M_flags;
    static constexpr std::streamsize std::ios_base::*precision_member = &stream_fields::_M_precision;
    static constexpr std::streamsize std::ios_base::*width_member = &stream_fields::_M_width;
};
static_assert(sizeof(std::ios_base::fmtflags) == sizeof(std::uint32_t), "format flags read as 32 bits");
static_assert(sizeof(std::streamsize) == sizeof(std::int64_t), "precision and width read as 64 bits");

// What a run whose loggers show no stream publishes: one stream is the case
// the reader checks inline.
std::int64_t const quiet_fields[3] = {};
passed_shortcut_stream const quiet_stream{quiet_fields, 0, 0, 0};
// The published form of the log's streams; false when it cannot be given.
bool publish_streams(passed_shortcut_state const& from, passed_shortcut_block& to) {
    if (from.stream_count == 0) {
        to.streams[0] = quiet_stream;
        to.stream_count = 1;
        return true;
    }
    for (unsigned i = 0; i < from.stream_count; ++i) {
        passed_shortcut_state::stream_check const& c = from.streams[i];
        std::ios_base const& os = *c.stream;
        auto const precision = reinterpret_cast<std::int64_t const*>(&(os.*stream_fields::precision_member));
        auto const width = reinterpret_cast<std::int64_t const*>(&(os.*stream_fields::width_member));
        auto const flags = reinterpret_cast<char const*>(&(os.*stream_fields::flags_member));
        if (width != precision + 1 || flags != reinterpret_cast<char const*>(precision + 2)) return false;
        to.streams[i] = passed_shortcut_stream{precision, static_cast<std::int64_t>(c.precision),
                                               static_cast<std::int64_t>(c.width),
                                               static_cast<std::uint32_t>(c.flags)};
    }
    to.stream_count = from.stream_count;
    return true;
}
#else
bool publish_streams(passed_shortcut_state const&, passed_shortcut_block& to) {
    to.stream_count = 0;
    return false;
}
#endif

struct shortcut_conditions {
    std::uint64_t epoch;  // the configuration the running body was armed in; 0: none
    bool entry_open;
    bool dropped_frames;
    test_unit_id case_id;  // whose results the count goes to
};

// Each thread's own; only the run thread's epoch is ever set.
__thread shortcut_conditions t_conditions __attribute__((tls_model("initial-exec"))) = {};

// Under the tool lock: a configuration change in between would otherwise be
// undone by the store.
void publish(passed_shortcut_block& s, shortcut_conditions const& c) {
    bool const on = c.epoch != 0 && !c.entry_open && !c.dropped_frames &&
                    c.epoch == ut_detail::current_configuration_epoch();
    __atomic_store_n(&s.armed, on, __ATOMIC_RELAXED);
}

void update_own() {
    tool_lock const lock;
    publish(test_tools::tt_detail::passed_shortcut, t_conditions);
}

void flush_count(passed_shortcut_block& s, shortcut_conditions const& c) {
    if (s.passed == 0) return;
    *ut_detail::passed_assertions_counter(c.case_id) += s.passed;
    s.passed = 0;
}

}  // namespace

void passed_shortcut_entry_open(bool open) {
    if (t_conditions.entry_open == open) return;
    t_conditions.entry_open = open;
    update_own();
}

void passed_shortcut_dropped_frames(bool pending) {
    if (t_conditions.dropped_frames == pending) return;
    t_conditions.dropped_frames = pending;
    update_own();
}

void passed_shortcut_flush() {
    passed_shortcut_block& s = test_tools::tt_detail::passed_shortcut;
    if (s.passed == 0) return;
    tool_lock const lock;
    flush_count(s, t_conditions);
}

passed_shortcut_scope::passed_shortcut_scope(test_unit_id case_id, bool only_library_observers) {
    // Under the lock a configuration change cannot fall between reading the
    // epoch and reading the configuration it stands for.
    tool_lock const lock;
    passed_shortcut_block& s = test_tools::tt_detail::passed_shortcut;
    shortcut_conditions& c = t_conditions;
    c.epoch = 0;
    c.case_id = case_id;
    s.passed = 0;
    std::vector<state::context_frame> const& frames = this_thread_context().frames;
    c.dropped_frames =
        std::any_of(frames.begin(), frames.end(), [](state::context_frame const& f) { return !f.sticky; });
    std::uint64_t const epoch = ut_detail::current_configuration_epoch();
    passed_shortcut_state streams{};
    if (only_library_observers && ut_detail::log_allows_passed_shortcut(streams) && publish_streams(streams, s))
        c.epoch = epoch;
    ut_detail::set_armed_shortcut(&s);
    publish(s, c);
}

passed_shortcut_scope::~passed_shortcut_scope() {
    tool_lock const lock;
    passed_shortcut_block& s = test_tools::tt_detail::passed_shortcut;
    t_conditions.epoch = 0;
    publish(s, t_conditions);
    ut_detail::set_armed_shortcut(nullptr);
    flush_count(s, t_conditions);
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
