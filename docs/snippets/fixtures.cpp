#include <vexil/test/unit_test.hpp>

#include <string>
#include <vector>

struct inventory {
    inventory() : items{"apple", "pear"} {}  // runs before each test case
    ~inventory() {}                          // runs after it
    std::vector<std::string> items;
};

// The body is a member function of a class derived from the fixture.
VEXIL_FIXTURE_TEST_CASE(starts_with_two_items, inventory) {
    VEXIL_CHECK_EQUAL(items.size(), 2u);
}

// Every test case of a fixture suite gets a fresh fixture.
VEXIL_FIXTURE_TEST_SUITE(stocked, inventory)

VEXIL_TEST_CASE(add_one) {
    items.push_back("plum");
    VEXIL_CHECK_EQUAL(items.size(), 3u);
}

VEXIL_TEST_CASE(still_two) {
    VEXIL_CHECK_EQUAL(items.size(), 2u);
}

VEXIL_TEST_SUITE_END()

// setup() and teardown() members, when present, run after construction and
// before destruction.
struct connection {
    void setup() { open = true; }
    void teardown() { open = false; }
    bool open = false;
};

VEXIL_FIXTURE_TEST_CASE(hooks_run_around_the_body, connection) {
    VEXIL_CHECK(open);
}

// A global fixture is constructed before the first test and destroyed after the last.
struct database {
    database() { VEXIL_TEST_MESSAGE("database up"); }
    ~database() { VEXIL_TEST_MESSAGE("database down"); }
};
VEXIL_GLOBAL_FIXTURE(database);

// A global configuration: a user observer, notified of every run event.
struct count_failures : vexil::unit_test::global_configuration {
    void assertion_result(vexil::unit_test::assertion_result r) override {
        if (r == vexil::unit_test::assertion_failed) ++failures;
    }
    int failures = 0;
};
VEXIL_TEST_GLOBAL_CONFIGURATION(count_failures);

VEXIL_TEST_MAIN("fixtures")
