#ifndef VEXIL_TEST_AUTO_REGISTRATION_HPP
#define VEXIL_TEST_AUTO_REGISTRATION_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/decorator.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tree.hpp>

#include <cstdint>
#include <memory>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// Static registration objects: all the work is done by the constructors.
class VEXIL_TEST_API auto_test_unit_registrar {
public:
    // Adds a test case to the current automatic suite.
    auto_test_unit_registrar(test_case* tc, decorator::collector_t& decorators, counter_t exp_fail = 0);
    // The same for a case the library builds from a plain function: a declaration
    // then expands to one call, with no allocation or clean-up code of its own.
    auto_test_unit_registrar(const_string tc_name, const_string tc_file, std::uint64_t tc_line, void (*body)(),
                             decorator::collector_t& decorators);
    // Opens or reopens a suite and makes it current.
    auto_test_unit_registrar(const_string ts_name, const_string ts_file, std::uint64_t ts_line,
                             decorator::collector_t& decorators);
    // Adds every unit a generator yields.
    auto_test_unit_registrar(test_unit_generator const& tc_gen, decorator::collector_t& decorators);
    // Deferred: units are created when the set-up phase is finalized.
    auto_test_unit_registrar(std::shared_ptr<test_unit_generator> tc_gen, decorator::collector_t& decorators);
    // Closes the current suite.
    explicit auto_test_unit_registrar(int);
};

}  // namespace ut_detail

// Set-up and tear-down code around the whole run.
class VEXIL_TEST_API global_fixture : public test_unit_fixture {
public:
    global_fixture();
    ~global_fixture() override;
    void unregister_from_framework();

private:
    bool registered;
};

// A user observer that registers itself.
class VEXIL_TEST_API global_configuration : public test_observer {
public:
    global_configuration();
    ~global_configuration() override;
    void unregister_from_framework();
    int priority() override { return 1; }

private:
    bool registered;
};

}  // namespace unit_test
}  // namespace vexil

#endif
