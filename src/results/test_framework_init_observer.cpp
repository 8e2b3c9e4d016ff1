// Tells the framework whether notifying the observers of a run's start failed.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_framework_init_observer.hpp>

namespace vexil {
namespace unit_test {

namespace {

struct framework_init_observer_impl {
    bool m_has_failure = false;
};

framework_init_observer_impl& s_tioc_impl() {
    static framework_init_observer_impl s_impl;
    return s_impl;
}

}  // namespace

framework_init_observer_t& framework_init_observer_t::instance() {
    static framework_init_observer_t s_instance;
    return s_instance;
}

void framework_init_observer_t::clear() {
    // A nested run must not wipe out a failure of the run around it.
    if (!framework::test_in_progress()) s_tioc_impl().m_has_failure = false;
}

void framework_init_observer_t::test_start(counter_t) { clear(); }

void framework_init_observer_t::assertion_result(unit_test::assertion_result ar) {
    if (ar == assertion_failed) s_tioc_impl().m_has_failure = true;
}

void framework_init_observer_t::exception_caught(execution_exception const&) { s_tioc_impl().m_has_failure = true; }

void framework_init_observer_t::test_aborted() { s_tioc_impl().m_has_failure = true; }

bool framework_init_observer_t::has_failed() const { return s_tioc_impl().m_has_failure; }

}  // namespace unit_test
}  // namespace vexil
