// Everything passes; the master suite has its own name. An observer writes a
// message while no test unit is in progress.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

using namespace vexil;
using namespace vexil::unit_test;
using namespace vexil::test_tools;

namespace {

char const* const file = "log_passed.cpp";

// Reports an assertion that has already passed; only the description and the line differ between
// calls.
void check(char const* descr, std::size_t line) {
    tt_detail::report_assertion(test_tools::assertion_result(true), lazy_ostream::instance() << descr, file, line,
                                tt_detail::tl_check, tt_detail::ct_pred, 0);
}

// Has static storage, so the object is still there for the whole run after init has returned.
struct outside_observer : test_observer {
    void test_start(counter_t) override {
        (unit_test_log_t::instance() << log::begin(file, 5))(log_message) << const_string("before any unit");
    }
    int priority() override { return 10; }
} the_observer;

bool init() {
    master_test_suite_t& master = framework::master_test_suite();
    master.name = "passing module";
    // Registered during initialization so that it is in place when test_start is announced;
    // registering it from a test case would be too late for that call.
    framework::register_observer(the_observer);
    master.add(new test_case("first", file, 10, [] { check("a < b", 11); }));
    test_suite* outer = new test_suite("outer", file, 20);
    test_suite* inner = new test_suite("inner", file, 21);
    inner->add(new test_case("deep", file, 22, [] {
        check("c", 23);
        check("d", 24);
    }));
    outer->add(inner);
    master.add(outer);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
