// Running the test tree: sibling order, the run protocol and the executor.
#include "execution_monitor/signal_handler.hpp"
#include "framework/framework_state.hpp"
#include "framework/memory_reserve.hpp"
#include "execution_monitor/monitor_configuration.hpp"
#include "framework/test_protocol.hpp"
#include "framework/passed_shortcut.hpp"
#include "framework/timer.hpp"
#include "log/log_admission.hpp"
#include "runtime/parameter_access.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/auto_registration.hpp>
#include <vexil/test/progress_monitor.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/test_framework_init_observer.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_monitor.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace vexil {
namespace unit_test {

namespace {
unit_test_monitor_t& unit_test_monitor = unit_test_monitor_t::instance();
results_collector_t& results_collector = results_collector_t::instance();
framework_init_observer_t& framework_init_observer = framework_init_observer_t::instance();

constexpr counter_t rank_in_progress = std::numeric_limits<counter_t>::max();
}  // namespace

// ---------------------------------------------------------------- timer

namespace timer {
namespace ut_detail {

std::pair<std::int64_t, std::int64_t> get_time_base() {
    // clock_gettime counts in nanoseconds already.
    timespec res{};
    if (clock_getres(CLOCK_MONOTONIC, &res) != 0) return {0, 1};
    return {1, 1};
}

std::int64_t get_ticks() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace ut_detail

namespace {
// Wall time in nanoseconds since a reading of the tick counter.
std::int64_t wall_nanoseconds_since(std::int64_t start_ticks) {
    static std::pair<std::int64_t, std::int64_t> const time_base = ut_detail::get_time_base();
    return (ut_detail::get_ticks() - start_ticks) * time_base.first / time_base.second;
}
}  // namespace

timer::timer() : start_clock(std::clock()), start_wall(ut_detail::get_ticks()) {}

timer_reading timer::elapsed() const {
    timer_reading r;
    r.wall = wall_nanoseconds_since(start_wall);
    r.system = static_cast<std::int64_t>(static_cast<double>(std::clock() - start_clock) *
                                         (1e9 / static_cast<double>(CLOCKS_PER_SEC)));
    return r;
}

std::uint64_t wall_timer::elapsed_microseconds() const {
    std::int64_t const ns = wall_nanoseconds_since(start_wall);
    return ns > 0 ? static_cast<std::uint64_t>(ns) / 1000u : 0;
}

}  // namespace timer

namespace framework {

using impl::s_frk_state;

// ---------------------------------------------------------------- global fixtures

void impl::global_fixture_handle::setup() { m_fixture->setup(); }

void impl::global_fixture_handle::teardown() { m_fixture->teardown(); }

std::size_t state::random_generator_helper::operator()(std::size_t n) const {
    return static_cast<std::size_t>(std::rand()) % n;
}

// ---------------------------------------------------------------- sibling order

int impl::tu_depth(test_unit_id tu_id, test_unit_id root, order_info_per_tu& order_info_by_unit) {
    if (tu_id == root) return 0;
    if (tu_id == invalid_test_unit_id) return -2;  // climbed past the top without meeting root

    order_info& info = order_info_by_unit[tu_id];
    if (info.depth == -1) {
        int const parent_depth = tu_depth(framework::get(tu_id, unit_type_any).parent_id, root, order_info_by_unit);
        info.depth = parent_depth < 0 ? -2 : parent_depth + 1;
    }
    return info.depth;
}

counter_t impl::assign_sibling_rank(test_unit_id tu_id, order_info_per_tu& order_info_by_unit) {
    test_unit& tu = framework::get(tu_id, unit_type_any);
    if (tu.sibling_rank == rank_in_progress)
        throw setup_error("Cyclic dependency detected involving test unit \"" + tu.full_name() + "\"");
    if (tu.sibling_rank != 0) return tu.sibling_rank;

    tu.sibling_rank = rank_in_progress;
    counter_t rank = 1;
    // Looked up, not inserted: most units depend on no sibling and need no entry.
    auto const found = order_info_by_unit.find(tu_id);
    if (found != order_info_by_unit.end() && !found->second.dependent_siblings.empty()) {
        // Copy: the recursion may create map entries.
        std::vector<test_unit_id> const siblings = found->second.dependent_siblings;
        for (test_unit_id s : siblings) rank = std::max(rank, assign_sibling_rank(s, order_info_by_unit) + 1);
    }
    tu.sibling_rank = rank;
    return rank;
}

void state::deduce_siblings_order(test_unit_id tu_id, test_unit_id root, impl::order_info_per_tu& order_info_by_unit) {
    test_unit& tu = framework::get(tu_id, unit_type_any);

    for (test_unit_id dep : tu.dependencies) {
        test_unit_id from = tu_id;
        test_unit_id to = dep;
        int from_depth = impl::tu_depth(from, root, order_info_by_unit);
        int to_depth = impl::tu_depth(to, root, order_info_by_unit);
        // A dependency leading outside the tree being finalized cannot order siblings in it.
        if (from_depth < 0 || to_depth < 0) continue;

        while (from_depth > to_depth) {
            from = framework::get(from, unit_type_any).parent_id;
            --from_depth;
        }
        while (to_depth > from_depth) {
            to = framework::get(to, unit_type_any).parent_id;
            --to_depth;
        }
        while (from != to && framework::get(from, unit_type_any).parent_id != framework::get(to, unit_type_any).parent_id) {
            from = framework::get(from, unit_type_any).parent_id;
            to = framework::get(to, unit_type_any).parent_id;
        }
        // Depending on itself, an ancestor or a descendant can never be satisfied.
        if (from == to) {
            test_unit const& cyclic = framework::get(from, unit_type_any);
            throw setup_error("Cyclic dependency detected involving test unit \"" + cyclic.full_name() + "\"");
        }
        order_info_by_unit[from].dependent_siblings.push_back(to);
    }

    if (tu.type != unit_type_suite) return;
    test_suite& ts = static_cast<test_suite&>(tu);

    for (test_unit_id child : ts.children) deduce_siblings_order(child, root, order_info_by_unit);

    ts.ranked_children.clear();
    ts.ranked_children.reserve(ts.children.size());
    for (test_unit_id child : ts.children)
        ts.ranked_children.emplace_back(impl::assign_sibling_rank(child, order_info_by_unit), child);
    std::stable_sort(ts.ranked_children.begin(), ts.ranked_children.end(),
                     [](auto const& a, auto const& b) { return a.first < b.first; });
}

// ---------------------------------------------------------------- executor

namespace {

std::uint64_t child_budget(std::uint64_t t, timer::wall_timer const& tm) {
    if (t == 0 || t == timeout_exceeded) return t;
    std::uint64_t const e = tm.elapsed_microseconds();
    return e < t ? t - e : timeout_exceeded;
}

// Whether only library code runs between the guarded calls of a run (no user
// observer, no custom log formatter): then nobody can see the signal
// dispositions in between, and the monitor may keep its handlers in place
// from one call to the next.
bool only_library_code_between_calls(state::observer_store const& observers) {
    unit_test_log_t& log = unit_test_log_t::instance();
    for (test_observer* o : observers) {
        if (o != &log && o != &results_collector && o != &framework_init_observer &&
            o != &progress_monitor_t::instance())
            return false;
    }
    return log.get_formatter(format_custom) == nullptr;
}

execution_exception::location unknown_location() {
    return execution_exception::location(static_cast<char const*>(nullptr), 0, nullptr);
}

// An error of a case found after its body returned, reported as the monitor
// reports one caught in the body.
monitor_outcome report_after_body(test_case const& tc, execution_exception::error_code code, char const* text,
                                  monitor_outcome outcome) {
    execution_exception const ex(code, text, unknown_location());
    framework::exception_caught(ex);
    framework::test_unit_aborted(tc);
    return outcome;
}

// Children in execution order: by rank, each group of equal rank shuffled when a seed is set.
std::vector<test_unit_id> children_in_order(test_suite const& ts) {
    std::vector<test_unit_id> order;
    order.reserve(ts.ranked_children.size());
    bool const shuffled = runtime_config::get_or<std::uint32_t>(runtime_config::vxrt_random_seed, 0) != 0;
    state::random_generator_helper const rand_gen;

    auto it = ts.ranked_children.begin();
    while (it != ts.ranked_children.end()) {
        auto group_end = it;
        while (group_end != ts.ranked_children.end() && group_end->first == it->first) ++group_end;
        std::size_t const group_begin = order.size();
        for (; it != group_end; ++it) order.push_back(it->second);

        std::size_t const k = order.size() - group_begin;
        if (shuffled && k >= 2) {
            for (std::size_t i = 0; i + 1 < k; ++i) {
                std::size_t const j = rand_gen(k - i);
                std::swap(order[group_begin + i], order[group_begin + i + j]);
            }
        }
    }
    return order;
}

}  // namespace

monitor_outcome state::execute_test_tree(test_unit_id tu_id, std::uint64_t timeout_us,
                                         random_generator_helper const* random_generator) {
    test_unit const& tu = framework::get(tu_id, unit_type_any);
    if (!tu.is_enabled()) return outcome_ok;

    if (timeout_us == timeout_exceeded) {
        notify_ascending(
            [&tu](test_observer& o) { o.test_unit_skipped(tu, "timeout for the test unit is exceeded"); });
        return outcome_timeout;
    }

    std::uint64_t const own_limit = static_cast<std::uint64_t>(tu.timeout) * 1000000u;
    std::uint64_t t = own_limit;
    if (timeout_us != 0) t = (own_limit != 0 && own_limit < timeout_us) ? own_limit : timeout_us;

    {
        // Preconditions are the test module's code, run outside any guarded call.
        if (!tu.preconditions.empty()) vexil::detail::signal_batch::flush();
        test_tools::assertion_result const pre = tu.check_preconditions();
        if (!pre) {
            const_string const reason = pre.message_text();
            notify_ascending([&tu, reason](test_observer& o) { o.test_unit_skipped(tu, reason); });
            return outcome_ok;
        }
    }

    notify_ascending([&tu](test_observer& o) { o.test_unit_start(tu); });

    // Off the list however the unit ends, before its finish is announced.
    struct in_progress_mark {
        std::vector<unit_in_progress>& units;
        bool listed;
        in_progress_mark(std::vector<unit_in_progress>& u, test_unit_id id) : units(u), listed(true) {
            impl::tool_lock const lock;
            units.push_back(unit_in_progress{id, timer::wall_timer(), 0});
        }
        ~in_progress_mark() { pop(); }
        void pop() {
            if (!listed) return;
            listed = false;
            impl::tool_lock const lock;
            if (!units.empty()) units.pop_back();
        }
    } mark(units_in_progress, tu.id);

    // Copy: the list must not change while its fixtures run.
    test_unit::fixture_list const fixtures = tu.fixtures;

    monitor_outcome result = outcome_ok;
    for (auto const& f : fixtures) {
        impl::current_unit_scope const scope(tu.id);
        monitor_outcome const o = unit_test_monitor.execute_and_translate([&f] { f->setup(); }, 0);
        if (o != outcome_ok) {
            result = o;
            break;
        }
        // A set-up that ended silently may still have aborted the unit (critical assertion).
        if (results_collector.results(tu.id).aborted()) {
            result = outcome_setup_failure;
            break;
        }
    }

    std::uint64_t elapsed = 0;
    if (result == outcome_ok) {
        timer::wall_timer const tm;
        if (tu.type == unit_type_suite) {
            test_suite const& ts = static_cast<test_suite const&>(tu);
            for (test_unit_id child : children_in_order(ts)) {
                std::uint64_t const cb = child_budget(t, tm);
                result = std::min(result, execute_test_tree(child, cb, random_generator));
                if (is_critical(result)) break;

                elapsed = tm.elapsed_microseconds();
                {
                    impl::tool_lock const lock;
                    units_in_progress.back().elapsed_done = elapsed;
                }
                if (t != 0 && t != timeout_exceeded && elapsed > t) {
                    notify_ascending([&tu](test_observer& o) { o.test_unit_timed_out(tu); });
                    result = outcome_timeout;
                    t = timeout_exceeded;  // the remaining children are skipped
                }
            }
        } else {
            test_case const& tc = static_cast<test_case const&>(tu);
            impl::thread_context& ctx = impl::this_thread_context();
            ctx.next_id = 0;
            {
                impl::current_unit_scope const scope(tc.id);
                {
                    impl::passed_shortcut_scope const shortcut(tc.id, only_library_code_between_calls(observers));
                    result = unit_test_monitor.execute_and_translate(tc.test_func, t);
                }
                elapsed = tm.elapsed_microseconds();
                // The alarm may have been cancelled, ignored or blocked by test
                // code: a body that returned after the alarm was due (whole
                // seconds, as armed) is timed out all the same.
                if (result == outcome_ok && t != 0 && t != timeout_exceeded &&
                    elapsed > std::uint64_t{vexil::detail::signal_handler::alarm_seconds(t)} * 1000000u)
                    // As the alarm would have.
                    result = report_after_body(tc, execution_exception::timeout_error,
                                               "signal: SIGALRM (timeout while executing function)", outcome_timeout);
                // Memory exhausted and still held: what is left is the reserve, enough to finish the documents.
                if (impl::memory_exhausted_and_held())
                    result = report_after_body(tc, execution_exception::system_fatal_error,
                                               "memory exhausted: the test holds all memory; the run cannot go on",
                                               outcome_fatal_error);
            }
            ctx.frames.clear();
        }
    }

    if (!is_critical(result)) {
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
            impl::current_unit_scope const scope(tu.id);
            auto const& f = *it;
            result = std::min(result, unit_test_monitor.execute_and_translate([&f] { f->teardown(); }, 0));
            if (is_critical(result)) break;
        }
    }

    if (is_critical(result)) notify_ascending([](test_observer& o) { o.test_aborted(); });

    mark.pop();
    notify_descending([&tu, elapsed](test_observer& o) { o.test_unit_finish(tu, elapsed); });
    return result;
}

// ---------------------------------------------------------------- run protocol

namespace {
bool s_run_announced = false;
}  // namespace

bool impl::run_was_announced() { return s_run_announced; }

namespace {

// Every log and report sink and the standard streams, C's included.
void flush_all_sinks(state& st) {
    for (auto& sink : st.log_sinks) sink.second.ref().flush();
    st.report_sink_holder.ref().flush();
    vexil::detail::standard_output().flush();
    vexil::detail::standard_error().flush();
    std::fflush(nullptr);
}

// The run cut short where nothing can go back to the executor: a fatal signal
// on a thread other than the one running the guarded body (std::terminate
// there ends in SIGABRT too), or exit() called by test code. (A termination
// signal goes back to the executor: the body is left as after a fatal error.) The run is completed from here, as the executor
// completes it after a fatal error of the body: the cause is the running
// unit's error, every unit in progress finishes aborted, the report and the
// documents are written and every sink is flushed. The caller then ends the
// process. False when no run was in progress.
//
// Not async-signal-safe, knowingly: the process is about to end either way,
// and the tool lock, taken for good, keeps every other thread's entries out
// (a second thread cut short waits here for the end).
bool complete_run_cut_short(execution_exception const& cause) {
    impl::tool_mutex().lock();
    state& st = s_frk_state();
    if (!st.in_progress) return false;

    exception_caught(cause);
    test_unit_id const current = st.current_test_unit_id;
    if (st.test_units.find(current)) test_unit_aborted(framework::get(current, unit_type_any));
    // This thread's frames end with the unit, as the run thread's do.
    impl::this_thread_context().frames.clear();
    while (!st.units_in_progress.empty()) {
        state::unit_in_progress const u = st.units_in_progress.back();
        st.units_in_progress.pop_back();
        test_unit const& tu = framework::get(u.id, unit_type_any);
        std::uint64_t const elapsed = tu.type == unit_type_case ? u.started.elapsed_microseconds() : u.elapsed_done;
        st.notify_ascending([](test_observer& o) { o.test_aborted(); });
        st.notify_descending([&tu, elapsed](test_observer& o) { o.test_unit_finish(tu, elapsed); });
    }
    st.in_progress = false;
    vexil::detail::set_termination_jumps(false);
    impl::set_foreign_tools_open(false);
    test_unit_id const root = st.run_root;
    results_reporter::make_report(report_invalid, root);
    st.notify_descending([root](test_observer& o) {
        impl::current_unit_scope const scope(root);
        o.test_finish();
    });
    flush_all_sinks(st);
    return true;
}

void end_run_after_foreign_fault(vexil::detail::system_signal_exception const& sig) {
    try {
        sig.report();
    } catch (execution_exception const& ex) {
        complete_run_cut_short(ex);
    }
}

// ---- interruptions, exit() and the process around the run

// The process that runs the tree: a forked child's exit is its own business.
pid_t s_run_pid = 0;

// exit() or quick_exit() while a run is in progress: test code called it.
void on_exit_during_run() {
    if (getpid() != s_run_pid) return;
    state& st = s_frk_state();
    if (!st.in_progress) return;
    test_unit_id const root = st.run_root;
    if (!complete_run_cut_short(execution_exception(execution_exception::system_fatal_error,
                                                    "the test called exit", unknown_location())))
        return;
    int const rc = results_collector.results(root).result_code();
    std::_Exit(rc != 0 ? rc : 200);
}

// Nothing the parent buffered may be written a second time by a forked child.
void flush_before_fork() {
    impl::tool_lock const lock;
    flush_all_sinks(s_frk_state());
}

// What the exit hook and the other threads still use while exit() runs the
// hooks: built before the hook is registered, since exit() destroys static
// objects and runs hooks in the reverse order, while the other threads go on.
void build_what_exit_needs() {
    results_collector.results(master_test_suite().id);
    unit_test_log_t::instance();
    lazy_ostream::instance();
    ut_detail::prepare_lazy_values();
    results_reporter::get_stream();
    ut_detail::configure_monitor(unit_test_monitor, 0, ut_detail::missing_parameter::takes_default);
    impl::in_other_shard(invalid_test_unit_id);
}

// Installed for the time of a run: the termination handlers (when no
// initialization installed them before), SIGPIPE ignored (a closed standard
// stream stops the writes to it, not the run), and, once per process, the
// exit and fork hooks.
class run_guards {
public:
    run_guards() {
        s_run_pid = getpid();
        static bool const hooked = [] {
            build_what_exit_needs();
            std::atexit(&on_exit_during_run);
            std::at_quick_exit(&on_exit_during_run);
            ::pthread_atfork(&flush_before_fork, nullptr, nullptr);
            return true;
        }();
        static_cast<void>(hooked);
        vexil::detail::prepare_interruptions();
        vexil::detail::install_termination_handlers();
        m_pipe_ignored = false;
        if (::sigaction(SIGPIPE, nullptr, &m_pipe_previous) == 0 && m_pipe_previous.sa_handler == SIG_DFL &&
            !(m_pipe_previous.sa_flags & SA_SIGINFO)) {
            struct sigaction a = {};
            a.sa_handler = SIG_IGN;
            ::sigemptyset(&a.sa_mask);
            m_pipe_ignored = ::sigaction(SIGPIPE, &a, nullptr) == 0;
        }
    }
    ~run_guards() {
        if (m_pipe_ignored) {
            // What is still buffered goes while a closed pipe cannot kill the process.
            flush_all_sinks(s_frk_state());
            ::sigaction(SIGPIPE, &m_pipe_previous, nullptr);
        }
    }
    run_guards(run_guards const&) = delete;
    run_guards& operator=(run_guards const&) = delete;

private:
    struct sigaction m_pipe_previous;
    bool m_pipe_ignored;
};

}  // namespace

void run(test_unit_id id, bool continue_test) {
    state& st = s_frk_state();
    if (id == invalid_test_unit_id) id = master_test_suite().id;
    impl::set_run_thread();

    st.deduce_run_status(id);
    impl::shard_spec const shard = impl::shard_from_environment();
    if (shard.active()) impl::apply_shard(id, shard);

    test_case_counter tcc;
    traverse_test_tree(id, tcc, false);
    // A shard may be left with nothing to run: it passes.
    if (tcc.count == 0 && !shard.active()) {
        bool const filtered =
            !runtime_config::get_or(runtime_config::vxrt_run_filters, std::vector<std::string>()).empty();
        throw setup_error(filtered ? "no test cases matching filter or all test cases were disabled"
                                   : "test tree is empty");
    }

    bool const was_in_progress = st.in_progress;
    bool const notify = !continue_test || !was_in_progress;
    bool init_ok = true;
    std::exception_ptr escaped;

    // Only library code runs between the guarded calls from the start notifications to
    // the end of the tree: the monitor keeps its handlers in place all along.
    std::unique_ptr<vexil::detail::signal_batch> batch;
    if (only_library_code_between_calls(st.observers)) batch.reset(new vexil::detail::signal_batch);
    std::unique_ptr<run_guards> guards;
    if (notify) guards.reset(new run_guards);
    impl::memory_reserve_scope const reserve;

    if (notify) {
        st.run_root = id;
        s_run_announced = true;
        st.in_progress = false;
        counter_t const count = tcc.count;
        // With a batch, the observers are the library's own.
        std::optional<vexil::detail::signal_batch::library_calls> library_only;
        if (batch) library_only.emplace();
        st.notify_ascending([&](test_observer& o) {
            impl::current_unit_scope const scope(id);
            monitor_outcome const outcome =
                unit_test_monitor.execute_and_translate([&o, count] { o.test_start(count); }, 0);
            if (init_ok && (outcome != outcome_ok || framework_init_observer.has_failed())) init_ok = false;
        });
    }

    if (init_ok) {
        test_unit& entry = framework::get(id, unit_type_any);
        test_unit::fixture_list const saved = entry.fixtures;
        for (global_fixture* gf : st.global_fixtures)
            entry.fixtures.insert(entry.fixtures.begin(), std::make_shared<impl::global_fixture_handle>(gf));

        // The entry unit gets its own fixtures back however execution ends.
        struct fixtures_restorer {
            test_unit& unit;
            test_unit::fixture_list const& list;
            ~fixtures_restorer() { unit.fixtures = list; }
        } const restorer{entry, saved};

        st.in_progress = true;
        vexil::detail::set_termination_jumps(true);
        impl::set_foreign_tools_open(true);
        vexil::detail::set_foreign_fault_handler(&end_run_after_foreign_fault);

        std::uint32_t seed = runtime_config::get_or<std::uint32_t>(runtime_config::vxrt_random_seed, 0);
        if (seed != 0) {
            bool const drawn = seed == 1;
            if (drawn)
                seed = static_cast<std::uint32_t>(static_cast<unsigned long>(std::rand()) ^
                                                  static_cast<unsigned long>(std::time(nullptr)));
            VEXIL_TEST_FRAMEWORK_MESSAGE(1683, log_message)
                << (lazy_ostream::instance() << "Test cases order is shuffled using seed: " << seed);
            // A seed nobody can read again makes a failing order impossible to replay.
            if (drawn && !ut_detail::log_takes(log_message))
                vexil::detail::standard_error() << "Test cases order is shuffled using seed: " << seed << std::endl;
            std::srand(seed);
        }
        runtime_config::set_shuffle_seed(seed);

        // An observer's notification may throw out of the tree (only test code is
        // guarded). The run still ends with its report and test_finish, so that
        // the loggers complete their documents with what was run; then the
        // exception goes on to the caller.
        try {
            st.execute_test_tree(id, 0, nullptr);
        } catch (...) {
            escaped = std::current_exception();
        }
    }
    batch.reset();

    st.in_progress = false;
    vexil::detail::set_termination_jumps(false);
    impl::set_foreign_tools_open(false);
    vexil::detail::set_foreign_fault_handler(nullptr);
    {
        impl::tool_lock const lock;
        results_reporter::make_report(report_invalid, id);
    }
    framework_init_observer.clear();

    if (notify) {
        st.in_progress = false;
        st.notify_descending([id](test_observer& o) {
            impl::current_unit_scope const scope(id);
            o.test_finish();
        });
        // Interrupted (the body was left as after a fatal error, or the
        // signal came later): the documents are complete, the caller learns
        // how the run ended.
        if (int const sig = vexil::detail::termination_received()) {
            flush_all_sinks(st);
            vexil::detail::end_by_signal(sig);
        }
    }

    st.in_progress = was_in_progress;

    if (escaped) std::rethrow_exception(escaped);
    if (!init_ok || framework_init_observer.has_failed()) throw setup_error(const_string());
}

void run(test_unit const* tu, bool continue_test) { run(tu->id, continue_test); }

}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
