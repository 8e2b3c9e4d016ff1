// Results records and the observer that fills them.
#include "log/framework_link.hpp"
#include "results/results_access.hpp"
#include "tree/unit_id_slots.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <deque>
#include <ostream>
#include <map>

namespace vexil {
namespace unit_test {

// ************************************************************************** //
// test_results

bool test_results::passed() const {
    // A suite whose nested suite ran out of time has not passed either: the
    // time-out of a suite is as much a failure as that of a test case.
    return !skipped_flag && test_cases_failed == 0 && assertions_failed <= expected_failures && !timed_out_flag &&
           test_cases_timed_out == 0 && test_suites_timed_out == 0 && !aborted_flag;
}

int test_results::result_code() const {
    if (passed()) return 0;
    if (assertions_failed > expected_failures || skipped_flag || timed_out_flag || test_cases_timed_out != 0 ||
        test_suites_timed_out != 0)
        return 201;
    return 200;
}

test_results& test_results::operator+=(test_results const& other) {
    // expected_failures and the flags belong to the unit itself.
    test_suites += other.test_suites;
    assertions_passed += other.assertions_passed;
    assertions_failed += other.assertions_failed;
    warnings_failed += other.warnings_failed;
    test_cases_passed += other.test_cases_passed;
    test_cases_passed_with_warnings += other.test_cases_passed_with_warnings;
    test_cases_failed += other.test_cases_failed;
    test_cases_skipped += other.test_cases_skipped;
    test_cases_aborted += other.test_cases_aborted;
    test_cases_timed_out += other.test_cases_timed_out;
    test_suites_timed_out += other.test_suites_timed_out;
    duration_microseconds += other.duration_microseconds;
    return *this;
}

void test_results::clear() {
    test_suites = 0;
    assertions_passed = 0;
    assertions_failed = 0;
    warnings_failed = 0;
    expected_failures = 0;
    test_cases_passed = 0;
    test_cases_passed_with_warnings = 0;
    test_cases_failed = 0;
    test_cases_skipped = 0;
    test_cases_aborted = 0;
    test_cases_timed_out = 0;
    test_suites_timed_out = 0;
    duration_microseconds = 0;
    aborted_flag = false;
    skipped_flag = false;
    timed_out_flag = false;
}

// ************************************************************************** //
// results_collector_t

namespace {

// Records by id, one deque per kind (see unit_id_slots.hpp): growing a deque
// at its end keeps the records handed out valid.
// Beside each record: whether its unit started or was skipped in this run, so
// that a suite can tell the children the executor never reached.
struct result_slot {
    test_results record;
    bool reached = false;
};

struct results_collector_impl {
    std::deque<result_slot> m_suites;
    std::deque<result_slot> m_cases;
    std::map<test_unit_id, result_slot> m_sparse;
    // The slot looked up last: assertions of one case hit it over and over.
    test_unit_id m_last_id = invalid_test_unit_id;
    result_slot* m_last = nullptr;

    result_slot& slot(test_unit_id id) {
        std::size_t i = 0;
        std::deque<result_slot>* const dq = ut_detail::dense_id_slot(m_suites, m_cases, id, i);
        if (!m_sparse.empty()) {
            auto const it = m_sparse.find(id);
            if (it != m_sparse.end()) return it->second;
        }
        if (dq && i < dq->size()) return (*dq)[i];
        if (dq && i < dq->size() + ut_detail::dense_id_slack) {
            dq->resize(i + 1);
            return (*dq)[i];
        }
        return m_sparse[id];
    }

    // Discards the markers along with the records.
    void clear() {
        m_last = nullptr;
        m_suites.clear();
        m_cases.clear();
        m_sparse.clear();
    }
};

results_collector_impl& s_rc_impl() {
    static results_collector_impl s_impl;
    return s_impl;
}

// Slots handed out stay valid while other units are looked up.
result_slot& slot_of(test_unit_id id) {
    results_collector_impl& impl = s_rc_impl();
    if (impl.m_last && impl.m_last_id == id) return *impl.m_last;
    result_slot& rs = impl.slot(id);
    impl.m_last_id = id;
    impl.m_last = &rs;
    return rs;
}

test_results& record_of(test_unit_id id) { return slot_of(id).record; }

// The record of a skipped unit: nothing of it counts but the skip, and a
// suite skips every enabled test case beneath it.
void mark_skipped(result_slot& rs, test_unit const& tu) {
    test_results& tr = rs.record;
    rs.reached = true;
    tr.clear();
    tr.skipped_flag = true;

    if (tu.type == unit_type_suite) {
        test_case_counter tcc;
        traverse_test_tree(static_cast<test_suite const&>(tu), tcc, false);
        tr.test_cases_skipped = tcc.count;
    }
}

// A child the executor never reached (the run was aborted before it, or its
// suite's set-up failed) did not run: it is skipped, not passed.
test_results const& folded_record(test_unit const& tu) {
    result_slot& rs = slot_of(tu.id);
    if (!rs.reached) mark_skipped(rs, tu);
    return rs.record;
}

// Folds the records of a finishing suite's direct children into the suite's.
class results_collect_helper : public test_tree_visitor {
public:
    results_collect_helper(test_results& tr, test_unit const& ts) : m_tr(tr), m_ts(ts) {}

    using test_tree_visitor::visit;

    void visit(test_case const& tc) override {
        test_results const& tr = folded_record(tc);
        m_tr += tr;
        expected_of_children += tr.expected_failures;

        if (tr.passed()) {
            if (tr.warnings_failed != 0)
                ++m_tr.test_cases_passed_with_warnings;
            else
                ++m_tr.test_cases_passed;
        } else if (tr.timed_out()) {
            ++m_tr.test_cases_timed_out;
        } else if (tr.skipped()) {
            ++m_tr.test_cases_skipped;
        } else {
            ++m_tr.test_cases_failed;
            if (tr.aborted()) ++m_tr.test_cases_aborted;
        }
    }

    bool test_suite_start(test_suite const& ts) override {
        if (m_ts.id == ts.id) return true;

        // A nested suite's record already holds its whole subtree.
        test_results const& tr = folded_record(ts);
        m_tr += tr;
        expected_of_children += tr.expected_failures;
        ++m_tr.test_suites;
        if (tr.timed_out()) ++m_tr.test_suites_timed_out;
        return false;
    }

    // What the children that ran expect; a child filtered out, disabled or
    // skipped brings nothing.
    counter_t expected_of_children = 0;

private:
    test_results& m_tr;
    test_unit const& m_ts;
};

// The failures a suite expects of itself, beside those its units declare.
counter_t own_expected_failures(test_suite const& ts) {
    counter_t declared_below = 0;
    for (test_unit_id id : ts.children) declared_below += framework::get(id, unit_type_any).expected_failures;
    return ts.expected_failures > declared_below ? ts.expected_failures - declared_below : 0;
}

}  // namespace

results_collector_t& results_collector_t::instance() {
    static results_collector_t s_instance;
    return s_instance;
}

void results_collector_t::test_start(counter_t) {
    s_rc_impl().clear();
}

void results_collector_t::test_unit_start(test_unit const& tu) {
    result_slot& rs = slot_of(tu.id);
    rs.reached = true;
    test_results& tr = rs.record;
    tr.clear();
    tr.expected_failures = tu.expected_failures;
}

namespace {

// Builds the full name only when an entry is written: most runs filter these messages out.
struct full_name_of {
    test_unit const& tu;
};

std::ostream& operator<<(std::ostream& os, full_name_of const& n) { return os << n.tu.full_name(); }

}  // namespace

void results_collector_t::test_unit_finish(test_unit const& tu, std::uint64_t elapsed) {
    test_results& tr = record_of(tu.id);

    if (tu.type == unit_type_suite) {
        test_suite const& ts = static_cast<test_suite const&>(tu);
        results_collect_helper ch(tr, tu);
        traverse_test_tree(ts, ch, false);
        tr.expected_failures = own_expected_failures(ts) + ch.expected_of_children;
        // The suite's own elapsed time, not the sum its children added.
        tr.duration_microseconds = elapsed;
        return;
    }

    tr.duration_microseconds = elapsed;
    if (tr.aborted()) return;

    if (tr.assertions_failed < tr.expected_failures)
        VEXIL_TEST_FRAMEWORK_MESSAGE(240, log_message)
            << (lazy_ostream::instance() << "Test case " << full_name_of{tu} << " has fewer failures than expected");

    if (tr.assertions_failed == 0 && tr.assertions_passed == 0)
        VEXIL_TEST_FRAMEWORK_MESSAGE(244, log_message)
            << (lazy_ostream::instance() << "Test case " << full_name_of{tu} << " did not check any assertions");
}

void results_collector_t::test_unit_skipped(test_unit const& tu, const_string) { mark_skipped(slot_of(tu.id), tu); }

void results_collector_t::test_unit_timed_out(test_unit const& tu) { record_of(tu.id).timed_out_flag = true; }

void results_collector_t::test_unit_aborted(test_unit const& tu) { record_of(tu.id).aborted_flag = true; }

void results_collector_t::assertion_result(unit_test::assertion_result ar) {
    test_results& tr = record_of(framework::current_test_case_id());
    switch (ar) {
        case assertion_passed:
            ++tr.assertions_passed;
            break;
        case assertion_failed:
            ++tr.assertions_failed;
            break;
        case assertion_warned:
            ++tr.warnings_failed;
            break;
        default:
            break;
    }
}

void results_collector_t::exception_caught(execution_exception const& ex) {
    test_results& tr = record_of(framework::current_test_case_id());
    ++tr.assertions_failed;
    if (ex.code() == execution_exception::timeout_error) tr.timed_out_flag = true;
}

test_results const& results_collector_t::results(test_unit_id id) const {
    // Passed assertions the running body counted on its own are due first.
    framework::impl::passed_shortcut_flush();
    return record_of(id);
}

namespace ut_detail {
std::uint64_t* passed_assertions_counter(test_unit_id id) { return &record_of(id).assertions_passed; }
}  // namespace ut_detail

}  // namespace unit_test
}  // namespace vexil
