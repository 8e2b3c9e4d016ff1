// The shortcut of a passed assertion: its per-thread state, arming for a test
// case body, revocation and the hand-over of its count to the results.
#include "framework/passed_shortcut.hpp"

#include "framework/framework_state.hpp"
#include "framework/tool_lock.hpp"
#include "results/results_access.hpp"

#include <vexil/test/test_tools.hpp>

#include <algorithm>

namespace vexil {
namespace test_tools {
namespace tt_detail {
__thread passed_shortcut_state passed_shortcut __attribute__((tls_model("initial-exec"))) = {};
}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {
namespace framework {
namespace impl {

namespace {

using test_tools::tt_detail::passed_shortcut_state;

struct shortcut_conditions {
    bool body_ready;  // armed for the running body, not revoked since
    bool entry_open;
    bool dropped_frames;
    test_unit_id case_id;  // whose results the count goes to
};

// Each thread's own; only the run thread's body_ready is ever set.
__thread shortcut_conditions t_conditions __attribute__((tls_model("initial-exec"))) = {};

// The run thread's state while its shortcut is armed, for a revocation made
// on another thread. Changed and read under the tool lock.
passed_shortcut_state* s_armed_state = nullptr;
shortcut_conditions* s_armed_conditions = nullptr;

void publish(passed_shortcut_state& s, shortcut_conditions const& c) {
    __atomic_store_n(&s.armed, c.body_ready && !c.entry_open && !c.dropped_frames, __ATOMIC_RELAXED);
}

void update_own() {
    tool_lock const lock;
    publish(test_tools::tt_detail::passed_shortcut, t_conditions);
}

void flush_count(passed_shortcut_state& s, shortcut_conditions const& c) {
    if (s.passed == 0) return;
    *ut_detail::passed_assertions_counter(c.case_id) += s.passed;
    s.passed = 0;
}

}  // namespace

void passed_shortcut_revoke() {
    tool_lock const lock;
    t_conditions.body_ready = false;
    publish(test_tools::tt_detail::passed_shortcut, t_conditions);
    // Made on another thread: the run thread's body loses its shortcut too.
    if (s_armed_state && s_armed_state != &test_tools::tt_detail::passed_shortcut) {
        s_armed_conditions->body_ready = false;
        publish(*s_armed_state, *s_armed_conditions);
    }
}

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
    passed_shortcut_state& s = test_tools::tt_detail::passed_shortcut;
    if (s.passed == 0) return;
    tool_lock const lock;
    flush_count(s, t_conditions);
}

passed_shortcut_scope::passed_shortcut_scope(test_unit_id case_id, bool only_library_observers) {
    tool_lock const lock;
    passed_shortcut_state& s = test_tools::tt_detail::passed_shortcut;
    shortcut_conditions& c = t_conditions;
    c.body_ready = false;
    c.case_id = case_id;
    s.passed = 0;
    std::vector<state::context_frame> const& frames = this_thread_context().frames;
    c.dropped_frames =
        std::any_of(frames.begin(), frames.end(), [](state::context_frame const& f) { return !f.sticky; });
    if (only_library_observers && ut_detail::log_allows_passed_shortcut(s)) c.body_ready = true;
    s_armed_state = &s;
    s_armed_conditions = &c;
    publish(s, c);
}

passed_shortcut_scope::~passed_shortcut_scope() {
    tool_lock const lock;
    passed_shortcut_state& s = test_tools::tt_detail::passed_shortcut;
    t_conditions.body_ready = false;
    publish(s, t_conditions);
    flush_count(s, t_conditions);
    s_armed_state = nullptr;
    s_armed_conditions = nullptr;
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
