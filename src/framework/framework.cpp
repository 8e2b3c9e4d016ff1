// The framework state: registry, observers, context frames, initialization,
// end of set-up and shutdown.
#include "execution_monitor/signal_handler.hpp"
#include "framework/framework_state.hpp"
#include "framework/passed_shortcut.hpp"
#include "log/configuration_epoch.hpp"
#include "log/sink_access.hpp"
#include "log/thread_object.hpp"
#include "results/results_access.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/auto_registration.hpp>
#include <vexil/test/debug.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/progress_monitor.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/test_framework_init_observer.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace vexil {
namespace unit_test {
namespace framework {

namespace impl {

// Function-local static: it is built on the first call, so a static constructor in another
// translation unit may use it whatever the initialization order. Its destructor then runs at
// program exit.
state& s_frk_state() {
    static state s_state;
    return s_state;
}

std::map<output_format, runtime_config::stream_holder>& log_sinks() { return s_frk_state().log_sinks; }

runtime_config::stream_holder& report_sink_holder() { return s_frk_state().report_sink_holder; }

// A false return becomes an exception, so init handles it by the same route as an exception thrown
// by the function itself.
void invoke_init_func(init_unit_test_func init_func) {
    if (!(*init_func)()) throw std::runtime_error("test module initialization failed");
}

bool setup_for_execution(test_unit const& tu) { return s_frk_state().deduce_run_status(tu.id); }

void unregister_global_fixture_and_configuration() {
    state& st = s_frk_state();
    // A fixture may take itself out of the set while it unregisters, which would invalidate an
    // iterator over the set, so the loop walks a copy.
    std::vector<global_fixture*> const fixtures(st.global_fixtures.begin(), st.global_fixtures.end());
    for (global_fixture* f : fixtures) f->unregister_from_framework();
    st.global_fixtures.clear();

    // Copied for the same reason: deregister_observer erases from the set. The clear below also
    // drops an entry whose lookup failed.
    std::vector<test_observer*> const observers(st.observers.begin(), st.observers.end());
    for (test_observer* o : observers) deregister_observer(*o);
    st.observers.clear();
}

namespace {

// Applies every unit's decorators, expanding deferred generators and
// refusing duplicate names on the way down.
class apply_decorators : public test_tree_visitor {
public:
    using test_tree_visitor::visit;

    bool test_suite_start(test_suite const& ts) override {
        test_suite& suite = const_cast<test_suite&>(ts);
        // Generators run before the check, so the units they add are tested for duplicate names
        // too.
        suite.generate();
        suite.check_for_duplicate_test_cases();
        return test_tree_visitor::test_suite_start(ts);
    }

    bool visit(test_unit const& tu) override {
        test_unit& unit = const_cast<test_unit&>(tu);
        // Copy: a decorator must not see the list change under it.
        test_unit::decor_list const decorators = unit.decorators;
        for (auto const& d : decorators) d->apply(unit);
        return true;
    }
};

}  // namespace
}  // namespace impl

using impl::s_frk_state;

// ---------------------------------------------------------------- state

void state::clear() {
    // for_each walks a snapshot, so a destructor may remove units from the registry during the
    // loop. The id alone tells which derived type to delete.
    test_units.for_each([this](test_unit_id id, test_unit* tu) {
        if (test_id_2_unit_type(id) == unit_type_suite)
            delete static_cast<test_suite*>(tu);
        else
            delete static_cast<test_case*>(tu);
        // Erasing an id that is already gone changes nothing, so the unit count is not lowered
        // twice.
        test_units.erase(id);  // the destructor normally did this already
    });
    // Does nothing unless the unit count has reached zero, hence the explicit erase above. The id
    // counters are not reset: units registered later get new ids.
    test_units.release_storage();
    // The master suite and the automatic suites are gone with the units: a
    // later request creates a fresh master suite instead of using a dangling one.
    master_suite = nullptr;
    // Left empty: current_auto_test_suite puts the master suite back at the bottom on its next
    // call.
    auto_test_suites.clear();
}

// ---------------------------------------------------------------- set-up and run control

void init(init_unit_test_func init_func, int argc, char* argv[]) {
    state& st = s_frk_state();
    impl::set_run_thread();
    // Before any document is opened: a termination from now on leaves them complete.
    vexil::detail::prepare_interruptions();
    vexil::detail::install_termination_handlers();

    // Comes before the loggers and the reporter are set up, because the parameters read from here
    // on are the ones it stores.
    runtime_config::init(argc, argv);
    impl::setup_loggers();

    results_reporter::set_level(runtime_config::get<report_level>(runtime_config::vxrt_report_level));
    results_reporter::set_format(runtime_config::get<output_format>(runtime_config::vxrt_report_format));

    if (runtime_config::argument_store().has(runtime_config::vxrt_report_sink)) {
        st.report_sink_holder.setup(runtime_config::get<std::string>(runtime_config::vxrt_report_sink),
                                    [] { results_reporter::set_stream(vexil::detail::standard_error()); });
    }
    // Without a report sink parameter the holder still refers to standard error, its initial value
    // in state.
    results_reporter::set_stream(st.report_sink_holder.ref());

    // The order of these calls does not decide who is notified first: the observer set sorts by
    // priority, then by address.
    register_observer(results_collector_t::instance());
    register_observer(unit_test_log_t::instance());
    register_observer(framework_init_observer_t::instance());

    if (runtime_config::get<bool>(runtime_config::vxrt_show_progress)) {
        progress_monitor_t::instance().set_stream(vexil::detail::standard_output());
        register_observer(progress_monitor_t::instance());
    }

    // One parameter does two jobs: 0 leaves both debug calls out, while 150 turns leak detection
    // on and also passes 150 to break_memory_alloc.
    std::uint64_t const leak_break = runtime_config::get<std::uint64_t>(runtime_config::vxrt_detect_mem_leaks);
    if (leak_break > 0) {
        debug::detect_memory_leaks(true, runtime_config::get<std::string>(runtime_config::vxrt_report_mem_leaks));
        debug::break_memory_alloc(static_cast<std::int64_t>(leak_break));
    }

    // Filled in before init_func runs. That function takes no arguments, so the master suite is
    // where it can find argc and argv.
    master_test_suite_t& master = master_test_suite();
    master.argc = argc;
    master.argv = argv;

    // The library's own empty initialization runs no test code: there is nothing
    // to guard, and a run without one sets up the monitor once, for the tree.
    if (init_func == &ut_detail::init_nothing) return;
    if (!st.aux_monitor) st.aux_monitor.reset(new execution_monitor());
    try {
        // What the monitor reports as an execution_exception leaves init as a setup_error, the
        // type the registration functions below also throw.
        st.aux_monitor->vexecute([init_func] { impl::invoke_init_func(init_func); });
    } catch (execution_exception const& ex) {
        throw setup_error(ex.what());
    }
}

// Decorators go first because they may change the units from which the next two steps derive
// sibling order and default run status. An invalid id stands for the master suite.
void finalize_setup_phase(test_unit_id master_tu_id) {
    if (master_tu_id == invalid_test_unit_id) master_tu_id = master_test_suite().id;

    impl::apply_decorators ad;
    traverse_test_tree(master_tu_id, ad, true);

    impl::order_info_per_tu order_info_by_unit;
    // The unit is passed as its own root, so depths are counted from it. The map is shared by the
    // whole ordering.
    s_frk_state().deduce_siblings_order(master_tu_id, master_tu_id, order_info_by_unit);

    // The root has no parent to inherit a status from, so status_invalid is passed in its place.
    s_frk_state().finalize_default_run_status(master_tu_id, test_unit::status_invalid);
}

bool test_in_progress() { return s_frk_state().in_progress; }

void shutdown() {
    // Comes first, while the observers and global fixtures are still registered.
    impl::shutdown_loggers_and_reports();
    impl::unregister_global_fixture_and_configuration();
    // The documents are closed: a termination that came after the run ends the process now.
    vexil::detail::restore_termination_handlers();
    // Zero means that no termination came, and shutdown returns normally.
    if (int const sig = vexil::detail::termination_received()) vexil::detail::end_by_signal(sig);
}

// ---------------------------------------------------------------- registry

master_test_suite_t& master_test_suite() {
    state& st = s_frk_state();
    // A plain pointer: state::clear deletes the suite along with the other units and resets the
    // pointer, after which this line builds a new one.
    if (!st.master_suite) st.master_suite = new master_test_suite_t();
    return *st.master_suite;
}

void register_test_unit(test_case* tc) {
    state& st = s_frk_state();
    if (tc->id != invalid_test_unit_id) throw setup_error("test case already registered");
    // The maximum itself is never handed out here.
    if (st.next_test_case_id == max_test_case_id) throw setup_error("too many test cases");
    test_unit_id const new_id = st.next_test_case_id;
    // The counter and the unit's id change only after the insertion, so if it throws, both are as
    // before and the id is not used up.
    st.test_units.emplace(new_id, tc);
    ++st.next_test_case_id;
    tc->id = new_id;
}

void register_test_unit(test_suite* ts) {
    state& st = s_frk_state();
    if (ts->id != invalid_test_unit_id) throw setup_error("test suite already registered");
    if (st.next_test_suite_id == max_test_suite_id) throw setup_error("too many test suites");
    // Suites count from 1 and cases from min_test_case_id. The separate ranges let state::clear
    // tell the kind from the id.
    test_unit_id const new_id = st.next_test_suite_id;
    st.test_units.emplace(new_id, ts);
    ++st.next_test_suite_id;
    ts->id = new_id;
}

void deregister_test_unit(test_unit* tu) {
    auto& units = s_frk_state().test_units;
    // Erases only when the registry holds this very unit under the id, so a unit that was never
    // registered cannot evict another one.
    if (units.find(tu->id) == tu) units.erase(tu->id);
}

void clear() { s_frk_state().clear(); }

// t is a bit mask: unit_type_any accepts either kind, a single type only its own. An unknown id or
// a wrong kind throws internal_error.
test_unit& get(test_unit_id id, test_unit_type t) {
    test_unit* const tu = s_frk_state().test_units.find(id);
    if (!tu) throw internal_error("Invalid test unit id");
    if ((tu->type & t) == 0) throw internal_error("Invalid test unit type");
    return *tu;
}

// Returns the top of the stack after the change; a push with a null suite just reads it. Opening
// A, then B, and closing once gives A; closing twice more gives the master suite both times.
test_suite& current_auto_test_suite(test_suite* ts, bool push_or_pop) {
    auto& stack = s_frk_state().auto_test_suites;
    if (stack.empty()) stack.push_back(&master_test_suite());
    if (!push_or_pop) {
        // More closings than openings leave the master suite in place.
        if (stack.size() > 1) stack.pop_back();
    } else if (ts) {
        stack.push_back(ts);
    }
    return *stack.back();
}

test_case const& current_test_case() { return get<test_case>(s_frk_state().current_test_unit_id); }

// Throws internal_error while no unit is current, since the invalid id is not in the registry.
test_unit const& current_test_unit() { return get(s_frk_state().current_test_unit_id, unit_type_any); }

// Unchecked, unlike the two above: the id may be a suite's, or invalid_test_unit_id when nothing
// runs.
test_unit_id current_test_case_id() { return s_frk_state().current_test_unit_id; }

// ---------------------------------------------------------------- observers and global fixtures

void register_observer(test_observer& to) {
    // The set is ordered by priority(), so that value must stay the same while the observer is
    // registered, or a later erase will not find it.
    s_frk_state().observers.insert(&to);
    // The shortcut for passed assertions is armed for one configuration only. Announcing the
    // change after the insertion keeps it from bypassing the new observer.
    unit_test::ut_detail::configuration_changed();
}

void deregister_observer(test_observer& to) {
    // The lookup calls priority(), so the observer must still be alive. A notification already
    // under way walks its own snapshot and may still call it.
    s_frk_state().observers.erase(&to);
    unit_test::ut_detail::configuration_changed();
}

// Stored by address without taking ownership: a second registration has no effect, and iteration
// follows addresses, not registration order.
void register_global_fixture(global_fixture& gf) { s_frk_state().global_fixtures.insert(&gf); }

void deregister_global_fixture(global_fixture& gf) { s_frk_state().global_fixtures.erase(&gf); }

void assertion_result(unit_test::assertion_result ar) {
    s_frk_state().notify_ascending([ar](test_observer& o) { o.assertion_result(ar); });
}

void exception_caught(execution_exception const& ex) {
    s_frk_state().notify_ascending([&ex](test_observer& o) { o.exception_caught(ex); });
}

void test_unit_aborted(test_unit const& tu) {
    s_frk_state().notify_ascending([&tu](test_observer& o) { o.test_unit_aborted(tu); });
}

void test_aborted() {
    s_frk_state().notify_ascending([](test_observer& o) { o.test_aborted(); });
}

// ---------------------------------------------------------------- context frames

namespace {
// Frames that are not sticky go at the next log entry.
bool is_dropped(state::context_frame const& f) { return !f.sticky; }

bool has_dropped_frames(std::vector<state::context_frame> const& ctx) {
    return std::any_of(ctx.begin(), ctx.end(), is_dropped);
}
}  // namespace

impl::thread_context& impl::this_thread_context() { return impl::this_thread_object<thread_context>(); }

int add_context(lazy_ostream const& context_descr, bool sticky) {
    impl::thread_context& tc = impl::this_thread_context();
    std::ostringstream buffer;
    // Rendered at once, because the description may refer to temporaries of the caller. If an
    // output operator throws, no frame has been added and no id used.
    context_descr(buffer);
    // The frames are the framework's: what completes the run reads them.
    vexil::detail::critical_section const critical;
    // Ids are counted per thread from 0, so one is meaningful only on the thread that got it, and
    // -1 stays free for clear_context.
    int const frame_id = tc.next_id++;
    tc.frames.push_back(state::context_frame{buffer.str(), frame_id, sticky});
    // A passed assertion on the shortcut would not reach the log and so would not drop this frame,
    // so the shortcut stays off while one is pending.
    if (!sticky) impl::passed_shortcut_dropped_frames(true);
    return frame_id;
}

void clear_context(int frame_id) {
    auto& ctx = impl::this_thread_context().frames;
    if (ctx.empty()) return;
    vexil::detail::critical_section const critical;
    // -1 removes the frames that are not sticky. With frame 0 sticky and frames 1 and 2 not, only
    // 0 remains.
    if (frame_id == -1) {
        ctx.erase(std::remove_if(ctx.begin(), ctx.end(), is_dropped), ctx.end());
        impl::passed_shortcut_dropped_frames(false);
        return;
    }
    auto it = std::find_if(ctx.begin(), ctx.end(),
                           [frame_id](state::context_frame const& f) { return f.frame_id == frame_id; });
    // The frame may already have gone at a log entry. Ids are not reused, so a late call finds
    // nothing and removes no other frame.
    if (it != ctx.end()) ctx.erase(it);
    // Worked out again rather than set to false: after removing frame 1, a frame 2 that is not
    // sticky still holds the shortcut off.
    impl::passed_shortcut_dropped_frames(has_dropped_frames(ctx));
}

// ---------------------------------------------------------------- context generator

context_generator get_context() { return context_generator(); }

bool context_generator::is_empty() const { return impl::this_thread_context().frames.empty(); }

const_string context_generator::next() const {
    auto const& ctx = impl::this_thread_context().frames;
    // Checked against the live list on each call, so if frames are removed during a walk it ends
    // early instead of reading past the end.
    if (current_frame >= ctx.size()) return const_string();
    return const_string(ctx[current_frame++].text);
}

}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
