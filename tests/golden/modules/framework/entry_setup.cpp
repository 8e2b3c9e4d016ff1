// Faulty declarations, one per scenario named after "--" on the command line.
#include <vexil/test/unit_test.hpp>

#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace ut = vexil::unit_test;
using ut::decorator::collector_t;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

void empty_body() {}

// The registrar does its work on construction, so a local one is enough. The case joins whichever
// suite is open at the time of the call.
void add_case(char const* name, collector_t& decorators) {
    auto_test_unit_registrar reg(new ut::test_case(name, &empty_body), decorators);
}

// Throws while the set-up is being finalized, when deferred generators are expanded.
template <typename Exception>
struct throwing_generator : ut::test_unit_generator {
    explicit throwing_generator(Exception e) : error(std::move(e)) {}
    // A throw expression uses the static type of its operand, so a copy of error leaves with
    // exactly the type Exception, which decides the handler that matches.
    ut::test_unit* next() const override { throw error; }
    Exception error;
};

// Exception is deduced from the argument: 42 gives throwing_generator<int>, which throws something
// not derived from std::exception.
template <typename Exception>
void add_throwing_generator(Exception e) {
    auto_test_unit_registrar gen(std::make_shared<throwing_generator<Exception>>(std::move(e)),
                                 collector_t::instance());
}

// Fails when testing starts, after init has already returned successfully.
struct failing_configuration : ut::global_configuration {
    void test_start(ut::counter_t) override { throw std::runtime_error("configuration failed"); }
};

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    char const* scenario = master.argc > 1 ? master.argv[1] : "";
    collector_t& none = collector_t::instance();

    // These two return before anything is registered: one reports failed initialization, the other
    // success with no cases added.
    if (std::strcmp(scenario, "init_false") == 0) return false;
    if (std::strcmp(scenario, "empty") == 0) return true;
    if (std::strcmp(scenario, "cycle") == 0) {
        // The dependency is named before b exists, so it can only be resolved after both cases are
        // registered. The result is the loop a, b, a.
        add_case("a", *ut::depends_on("b"));
        add_case("b", *ut::depends_on("a"));
    } else if (std::strcmp(scenario, "bad_path") == 0) {
        // The two registrars bracket c, giving it the path s/c. In s/nosuch the suite is therefore
        // found and only the last part is missing.
        auto_test_unit_registrar open("s", "entry_setup.cpp", 1, none);
        add_case("c", none);
        auto_test_unit_registrar close(0);
        add_case("a", *ut::depends_on("s/nosuch"));
    } else if (std::strcmp(scenario, "below_case") == 0) {
        add_case("c", none);
        // Here c is a test case, not a suite, so the path asks for a child below something that
        // has none.
        add_case("a", *ut::depends_on("c/x"));
    } else if (std::strcmp(scenario, "twice") == 0) {
        // Puts two contradictory decorators on the same unit.
        add_case("a", *ut::enabled() * ut::disabled());
    } else if (std::strcmp(scenario, "duplicate") == 0) {
        // Both cases get the same name under the same parent.
        add_case("a", none);
        add_case("a", none);
    } else if (std::strcmp(scenario, "unknown") == 0) {
        add_case("a", none);
        add_throwing_generator(42);
    } else if (std::strcmp(scenario, "internal") == 0) {
        add_case("a", none);
        add_throwing_generator(ut::framework::internal_error("generator out of order"));
    } else if (std::strcmp(scenario, "logic") == 0) {
        add_case("a", none);
        add_throwing_generator(std::invalid_argument("no such parameter set"));
    } else if (std::strcmp(scenario, "observer_throws") == 0) {
        // Static because test_start is called after init returns; an automatic object would be
        // gone by then.
        static failing_configuration configuration;
        add_case("a", none);
    } else {
        // Still returns true below, so a mistyped scenario shows up through this message and not
        // as a failed initialization.
        std::cout << "unknown scenario " << scenario << std::endl;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
