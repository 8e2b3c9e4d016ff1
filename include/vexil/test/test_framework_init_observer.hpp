#ifndef VEXIL_TEST_TEST_FRAMEWORK_INIT_OBSERVER_HPP
#define VEXIL_TEST_TEST_FRAMEWORK_INIT_OBSERVER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/test_observer.hpp>

namespace vexil {
namespace unit_test {

// Records whether anything failed while observers were told of a run's start.
class VEXIL_TEST_API framework_init_observer_t : public test_observer {
public:
    static framework_init_observer_t& instance();

    void test_start(counter_t) override;
    void assertion_result(unit_test::assertion_result) override;
    void exception_caught(execution_exception const&) override;
    void test_aborted() override;
    int priority() override { return 0; }

    void clear();
    bool has_failed() const;

private:
    framework_init_observer_t() = default;
};

}  // namespace unit_test
}  // namespace vexil

#endif
