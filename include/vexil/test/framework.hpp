/*
 * Declares the calls through which a test module and the rest of the library share one test tree,
 * its observers and its context frames. Units are registered first, then looked up by id and run,
 * while assertion results, exceptions and aborts are passed on as events. Failures that belong to
 * no single assertion travel as the exception types declared here; the dataset reader, for one,
 * throws setup_error while the tree is being built.
 */
#ifndef VEXIL_TEST_FRAMEWORK_HPP
#define VEXIL_TEST_FRAMEWORK_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tree.hpp>

#include <stdexcept>
#include <string>

namespace vexil {
// Declared only, as this header just refers to it by reference; code that reads its members must
// include the execution monitor's header.
class execution_exception;

namespace unit_test {
class global_fixture;

using init_unit_test_func = bool (*)();

namespace framework {

// Errors in the test module's set-up.
struct VEXIL_TEST_API setup_error : std::runtime_error {
    // The base class keeps its own copy of the text, so the message may be a temporary, such as a
    // concatenated std::string.
    explicit setup_error(const_string m) : std::runtime_error(m.str()) {}
};

// An inconsistency inside the framework.
struct VEXIL_TEST_API internal_error : std::runtime_error {
    explicit internal_error(const_string m) : std::runtime_error(m.str()) {}
};

// Parameter handling decided that no test should run.
struct VEXIL_TEST_API nothing_to_test {
    // This type has no std::exception base, so a handler for std::exception does not catch it.
    explicit nothing_to_test(int rc) : result_code(rc) {}
    int result_code;
};

// Set-up and run control
VEXIL_TEST_API void init(init_unit_test_func init_func, int argc, char* argv[]);
VEXIL_TEST_API void finalize_setup_phase(test_unit_id = invalid_test_unit_id);
VEXIL_TEST_API bool test_in_progress();
VEXIL_TEST_API void shutdown();
VEXIL_TEST_API void run(test_unit_id = invalid_test_unit_id, bool continue_test = true);
// The pointer has no default, which keeps a plain run() unambiguous: it selects the id overload.
VEXIL_TEST_API void run(test_unit const* tu, bool continue_test = true);

// Registry
VEXIL_TEST_API master_test_suite_t& master_test_suite();
VEXIL_TEST_API void register_test_unit(test_case* tc);
VEXIL_TEST_API void register_test_unit(test_suite* ts);
VEXIL_TEST_API void deregister_test_unit(test_unit* tu);
VEXIL_TEST_API void clear();
VEXIL_TEST_API test_unit& get(test_unit_id id, test_unit_type t);
template <typename UnitType>
inline UnitType& get(test_unit_id id) {
    // The cast itself checks nothing. It relies on the two-argument get returning a unit of the
    // kind given by UnitType::type_mask, so get<test_case>(id) must be given the id of a case, not
    // of a suite.
    return static_cast<UnitType&>(get(id, static_cast<test_unit_type>(UnitType::type_mask)));
}
VEXIL_TEST_API test_suite& current_auto_test_suite(test_suite* ts = nullptr, bool push_or_pop = true);
VEXIL_TEST_API test_case const& current_test_case();
VEXIL_TEST_API test_unit const& current_test_unit();
VEXIL_TEST_API test_unit_id current_test_case_id();

// Observers and global fixtures
VEXIL_TEST_API void register_observer(test_observer&);
VEXIL_TEST_API void deregister_observer(test_observer&);
VEXIL_TEST_API void register_global_fixture(global_fixture&);
VEXIL_TEST_API void deregister_global_fixture(global_fixture&);

// Events forwarded to every observer in ascending priority order
VEXIL_TEST_API void assertion_result(unit_test::assertion_result ar);
VEXIL_TEST_API void exception_caught(execution_exception const&);
VEXIL_TEST_API void test_unit_aborted(test_unit const&);
VEXIL_TEST_API void test_aborted();

// Context frames printed with a failure
class VEXIL_TEST_API context_generator {
public:
    context_generator() : current_frame(0) {}
    bool is_empty() const;
    const_string next() const;

private:
    // Mutable so that the const next() can move it; each copy of the generator has its own
    // position.
    mutable unsigned current_frame;
};

VEXIL_TEST_API int add_context(lazy_ostream const& context_descr, bool sticky);
VEXIL_TEST_API void clear_context(int context_id = -1);
VEXIL_TEST_API context_generator get_context();

namespace impl {
VEXIL_TEST_API bool setup_for_execution(test_unit const&);
VEXIL_TEST_API void invoke_init_func(init_unit_test_func);
VEXIL_TEST_API void setup_loggers();
VEXIL_TEST_API void shutdown_loggers_and_reports();
}  // namespace impl

}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
