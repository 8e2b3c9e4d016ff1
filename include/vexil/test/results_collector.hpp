/*
 * Keeps the outcome of a run as test_results records. results_collector_t receives the run's
 * events as a test_observer and hands out a unit's record by id through results().
 */
#ifndef VEXIL_TEST_RESULTS_COLLECTOR_HPP
#define VEXIL_TEST_RESULTS_COLLECTOR_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tree.hpp>

#include <cstdint>

namespace vexil {
namespace unit_test {

// One results record per test unit.
class VEXIL_TEST_API test_results {
public:
    // The fields have no initializers of their own, so a newly added one must also be set in
    // clear() or it starts with an indeterminate value.
    test_results() { clear(); }

    counter_t test_suites;
    counter_t assertions_passed;
    counter_t assertions_failed;
    counter_t warnings_failed;
    counter_t expected_failures;
    counter_t test_cases_passed;
    counter_t test_cases_passed_with_warnings;
    counter_t test_cases_failed;
    counter_t test_cases_skipped;
    counter_t test_cases_aborted;
    counter_t test_cases_timed_out;
    counter_t test_suites_timed_out;
    counter_t duration_microseconds;
    // aborted(), skipped() and timed_out() return these flags alone; a non-zero test_cases_aborted
    // does not by itself make aborted() true.
    bool aborted_flag;
    bool skipped_flag;
    bool timed_out_flag;

    bool passed() const;
    bool aborted() const { return aborted_flag; }
    bool skipped() const { return skipped_flag; }
    bool timed_out() const { return timed_out_flag; }
    int result_code() const;

    test_results& operator+=(test_results const& other);
    void clear();
};

class VEXIL_TEST_API results_collector_t : public test_observer {
public:
    static results_collector_t& instance();

    void test_start(counter_t) override;
    void test_unit_start(test_unit const&) override;
    void test_unit_finish(test_unit const&, std::uint64_t elapsed) override;
    void test_unit_skipped(test_unit const&, const_string) override;
    void test_unit_timed_out(test_unit const&) override;
    void test_unit_aborted(test_unit const&) override;
    // The parameter type is qualified because inside this class the plain name assertion_result
    // finds this method.
    void assertion_result(unit_test::assertion_result) override;
    void exception_caught(execution_exception const&) override;
    int priority() override { return 3; }

    test_results const& results(test_unit_id tu_id) const;

private:
    results_collector_t() = default;
};

}  // namespace unit_test
}  // namespace vexil

#endif
