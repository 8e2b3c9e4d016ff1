/*
 * Declares the callback interface through which observers follow a test run, its units, its
 * assertions and its exceptions; every callback has a default body, so an observer overrides just
 * the ones it needs.
 */
#ifndef VEXIL_TEST_TEST_OBSERVER_HPP
#define VEXIL_TEST_TEST_OBSERVER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/test_tree.hpp>

#include <cstdint>

namespace vexil {
class execution_exception;

namespace unit_test {

// The outcome of one assertion as observers see it.
enum assertion_result : std::uint32_t { assertion_failed = 0, assertion_passed = 1, assertion_warned = 2 };

class VEXIL_TEST_API test_observer {
public:
    virtual void test_start(counter_t /*number_of_test_cases*/) {}
    virtual void test_finish() {}
    virtual void test_aborted() {}
    virtual void test_unit_start(test_unit const&) {}
    virtual void test_unit_finish(test_unit const&, std::uint64_t /*elapsed_us*/) {}
    // By default the string is dropped and the call goes on to the one-argument overload, so
    // overriding that one alone still catches both forms. Overriding either hides the other from
    // calls made through the derived type.
    virtual void test_unit_skipped(test_unit const& tu, const_string) { test_unit_skipped(tu); }
    virtual void test_unit_skipped(test_unit const&) {}
    virtual void test_unit_timed_out(test_unit const&) {}
    virtual void test_unit_aborted(test_unit const&) {}
    virtual void assertion_result(unit_test::assertion_result) {}
    virtual void exception_caught(execution_exception const&) {}
    virtual int priority() { return 0; }
    virtual ~test_observer() = default;
};

}  // namespace unit_test
}  // namespace vexil

#endif
