#ifndef VEXIL_TEST_SRC_FRAMEWORK_FRAMEWORK_STATE_HPP
#define VEXIL_TEST_SRC_FRAMEWORK_FRAMEWORK_STATE_HPP

// The framework's private state, shared by the files of src/framework.
#include "framework/timer.hpp"
#include "execution_monitor/tool_lock.hpp"
#include "tree/unit_id_slots.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>
#include <vexil/test/unit_test_monitor.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vexil {
namespace unit_test {
class global_fixture;

namespace framework {
namespace impl {

// Per-unit record used while ordering siblings by their dependencies.
struct order_info {
    int depth = -1;  // below the root of the ordering; -1: not computed yet
    std::vector<test_unit_id> dependent_siblings;
};
using order_info_per_tu = std::map<test_unit_id, order_info>;

// Depth below root; negative when the unit does not lie beneath root.
int tu_depth(test_unit_id tu_id, test_unit_id root, order_info_per_tu& order_info_by_unit);
counter_t assign_sibling_rank(test_unit_id tu_id, order_info_per_tu& order_info_by_unit);

// Puts a global fixture among a unit's fixtures for the duration of a run.
class global_fixture_handle : public test_unit_fixture {
public:
    explicit global_fixture_handle(global_fixture* f) : m_fixture(f) {}
    void setup() override;
    void teardown() override;

private:
    global_fixture* m_fixture;
};

void add_filtered_test_units(test_unit_id root, const_string filter, std::vector<test_unit_id>& target);
void unregister_global_fixture_and_configuration();

}  // namespace impl


// Units by id, one vector per kind (see unit_id_slots.hpp).
class unit_registry {
public:
    test_unit* find(test_unit_id id) const {
        std::size_t i = 0;
        std::vector<test_unit*> const* v = slots(id, i);
        if (v && i < v->size() && (*v)[i]) return (*v)[i];
        if (m_sparse.empty()) return nullptr;
        auto const it = m_sparse.find(id);
        return it == m_sparse.end() ? nullptr : it->second;
    }
    void emplace(test_unit_id id, test_unit* tu) {
        if (!tu || find(id)) return;
        std::size_t i = 0;
        std::vector<test_unit*>* v = slots(id, i);
        if (!v) return;
        // Ids far beyond the numbered range (set by hand) go to the sparse map.
        if (i < v->size())
            (*v)[i] = tu;
        else if (i < v->size() + ut_detail::dense_id_slack)
            v->resize(i + 1, nullptr), (*v)[i] = tu;
        else
            m_sparse.emplace(id, tu);
        ++m_size;
    }
    void erase(test_unit_id id) {
        std::size_t i = 0;
        std::vector<test_unit*>* v = slots(id, i);
        if (v && i < v->size() && (*v)[i]) {
            (*v)[i] = nullptr;
            --m_size;
        } else if (!m_sparse.empty() && m_sparse.erase(id) != 0) {
            --m_size;
        }
    }
    std::size_t count(test_unit_id id) const { return find(id) ? 1u : 0u; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Calls f(id, unit) for every unit in ascending id order, on a snapshot: f may erase units.
    template <typename F>
    void for_each(F const& f) const {
        std::vector<std::pair<test_unit_id, test_unit*>> all;
        all.reserve(m_size);
        for (std::size_t i = 0; i < m_suites.size(); ++i)
            if (m_suites[i]) all.emplace_back(static_cast<test_unit_id>(i + 1), m_suites[i]);
        for (std::size_t i = 0; i < m_cases.size(); ++i)
            if (m_cases[i]) all.emplace_back(static_cast<test_unit_id>(i + min_test_case_id), m_cases[i]);
        if (!m_sparse.empty()) {
            for (auto const& e : m_sparse) all.push_back(e);
            std::sort(all.begin(), all.end());
        }
        for (auto const& e : all) f(e.first, e.second);
    }
    void release_storage() {
        if (m_size != 0) return;
        std::vector<test_unit*>().swap(m_suites);
        std::vector<test_unit*>().swap(m_cases);
        m_sparse.clear();
    }

private:
    std::vector<test_unit*>* slots(test_unit_id id, std::size_t& i) {
        return ut_detail::dense_id_slot(m_suites, m_cases, id, i);
    }
    std::vector<test_unit*> const* slots(test_unit_id id, std::size_t& i) const {
        return ut_detail::dense_id_slot(m_suites, m_cases, id, i);
    }

    std::vector<test_unit*> m_suites;
    std::vector<test_unit*> m_cases;
    std::map<test_unit_id, test_unit*> m_sparse;
    std::size_t m_size = 0;
};

class state {
public:
    struct priority_order {
        bool operator()(test_observer* lhs, test_observer* rhs) const {
            int const lp = lhs->priority();
            int const rp = rhs->priority();
            return lp < rp || (lp == rp && std::less<test_observer*>()(lhs, rhs));
        }
    };

    struct context_frame {
        std::string text;
        int frame_id;
        bool sticky;
    };

    // Shuffle source: rand() modulo n.
    struct random_generator_helper {
        std::size_t operator()(std::size_t n) const;
    };

    using observer_store = std::set<test_observer*, priority_order>;

    state() = default;
    // Destroyed at program exit after the services its sinks' clean-up
    // actions would reset (they were created first); without a shutdown
    // (exit() outside a run, a forked child) those actions must not run.
    ~state() {
        for (auto& sink : log_sinks) sink.second.drop_clean_up();
        report_sink_holder.drop_clean_up();
        clear();
    }
    state(state const&) = delete;
    state& operator=(state const&) = delete;

    void clear();

    // Run statuses
    bool finalize_default_run_status(test_unit_id tu_id, test_unit::run_status parent_status);
    bool deduce_run_status(test_unit_id root);
    bool finalize_run_status(test_unit_id tu_id);

    // Execution
    void deduce_siblings_order(test_unit_id tu_id, test_unit_id root, impl::order_info_per_tu& order_info_by_unit);
    // random_generator is only handed down to the children: the shuffle draws
    // from a helper of its own.
    monitor_outcome execute_test_tree(test_unit_id tu_id, std::uint64_t timeout_us = 0,
                                      random_generator_helper const* random_generator = nullptr);

    // Observer notifications in ascending priority order (descending for the finish events).
    // Each walks a snapshot, so that an observer may (un)register observers
    // while it is notified; the snapshot lives on the stack unless there are
    // unusually many observers.
    template <typename F>
    void notify_ascending(F const& f) {
        notify_snapshot(observers.begin(), observers.end(), f);
    }
    template <typename F>
    void notify_descending(F const& f) {
        notify_snapshot(observers.rbegin(), observers.rend(), f);
    }
    template <typename It, typename F>
    static void notify_snapshot(It first, It last, F const& f) {
        // Whole against the entries of other threads (see tool_lock.hpp).
        impl::tool_lock const lock;
        constexpr std::size_t inline_capacity = 16;
        test_observer* inline_copy[inline_capacity];
        std::size_t n = 0;
        It it = first;
        for (; it != last && n < inline_capacity; ++it) inline_copy[n++] = *it;
        if (it == last) {
            for (std::size_t i = 0; i < n; ++i) f(*inline_copy[i]);
            return;
        }
        std::vector<test_observer*> const copy(first, last);
        for (test_observer* o : copy) f(*o);
    }

    master_test_suite_t* master_suite = nullptr;
    std::vector<test_suite*> auto_test_suites;
    // Read by other threads' assertions to charge their results.
    std::atomic<test_unit_id> current_test_unit_id{invalid_test_unit_id};
    unit_registry test_units;
    test_unit_id next_test_case_id = min_test_case_id;
    test_unit_id next_test_suite_id = 1;
    // Read by other threads (a thread that outlives the run among them).
    std::atomic<bool> in_progress{false};
    // The units the executor has announced and not yet finished, outermost
    // first, and the unit the run started from: what a fault on another
    // thread must complete. Changed under the tool lock.
    struct unit_in_progress {
        test_unit_id id;
        timer::wall_timer started;
        // A suite's time as of its last finished child: what the executor
        // reports for a suite whose child ended the run.
        std::uint64_t elapsed_done;
    };
    std::vector<unit_in_progress> units_in_progress;
    test_unit_id run_root = invalid_test_unit_id;
    observer_store observers;
    std::set<global_fixture*, std::less<global_fixture*>> global_fixtures;
    // Created when first needed, so that touching the registry does not build a monitor.
    std::unique_ptr<execution_monitor> aux_monitor;
    std::map<output_format, runtime_config::stream_holder> log_sinks;
    runtime_config::stream_holder report_sink_holder{vexil::detail::standard_error()};
};

namespace impl {
state& s_frk_state();

// Context frames belong to the thread that opened them: each thread's
// assertions carry its own frames only.
struct thread_context {
    std::vector<state::context_frame> frames;
    int next_id = 0;
};
thread_context& this_thread_context();

// Whether some run has announced its start to the observers (the log among
// them) since the program began.
bool run_was_announced();

// Sets the current unit and restores the previous one on every exit path.
class current_unit_scope {
public:
    explicit current_unit_scope(test_unit_id id) : m_saved(s_frk_state().current_test_unit_id) {
        s_frk_state().current_test_unit_id = id;
    }
    ~current_unit_scope() { s_frk_state().current_test_unit_id = m_saved; }
    current_unit_scope(current_unit_scope const&) = delete;
    current_unit_scope& operator=(current_unit_scope const&) = delete;

private:
    test_unit_id m_saved;
};
}  // namespace impl

}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
