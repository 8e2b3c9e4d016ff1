// The umbrella header alone gives VEXIL_THROW_EXCEPTION. An exception thrown
// with it that escapes a test body is logged at its throw location, with the
// throwing function; a handler for the thrown type still catches it.
#include <vexil/test/unit_test.hpp>

#include <stdexcept>
#include <string>

#line 1 "throw_location.cpp"
namespace app {
[[noreturn]] void fail_deep() { VEXIL_THROW_EXCEPTION(std::runtime_error("deep")); }
struct own_error : vexil::exception {};
}  // namespace app

VEXIL_TEST_CASE(from_a_helper) { app::fail_deep(); }
VEXIL_TEST_CASE(own_exception_type) { VEXIL_THROW_EXCEPTION(app::own_error()); }
VEXIL_TEST_CASE(caught_as_the_thrown_type) {
    try {
        app::fail_deep();
    } catch (std::runtime_error const& e) {
        VEXIL_CHECK_EQUAL(std::string(e.what()), "deeper");
    }
}

VEXIL_TEST_MAIN("throw location")
