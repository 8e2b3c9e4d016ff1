// White-box tests of the static registrars, global fixtures and global configurations.
#include <vexil/test/auto_registration.hpp>
#include <vexil/test/decorator.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ut = vexil::unit_test;
namespace dec = vexil::unit_test::decorator;
namespace fw = vexil::unit_test::framework;
using ut::test_case;
using ut::test_suite;
using ut::test_unit;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

// No test here runs a case, so the constructor just needs something callable.
void empty_body() {}

// Each helper constructs a short-lived registrar whose constructor does the work on the
// framework's global tree: open() makes a suite current, add_case() puts a case into the current
// suite, and close() returns to the parent. SetUp() resets only the decorator collector, so the
// exact child lists asserted in the tests presuppose a tree that holds no units from another test.
class registrar_test : public ::testing::Test {
protected:
    // Exactly one empty list remains, so front() is the list of pending decorators and nothing
    // queued earlier can leak into this test.
    void SetUp() override { collector.decorator_lists.assign(1, {}); }

    // The registrar dies on return but the suite stays current, so a later close() has to balance
    // this call. The result is whichever suite is current now, new or reopened.
    test_suite& open(char const* name) {
        auto_test_unit_registrar reg(name, "f.cpp", 10, collector);
        return fw::current_auto_test_suite();
    }
    // The registrar attaches the case to the current suite and moves the pending decorators onto
    // it, so any decorator must be queued before this call.
    test_case* add_case(char const* name, ut::counter_t exp_fail = 0) {
        test_case* tc = new test_case(name, &empty_body);
        auto_test_unit_registrar reg(tc, collector, exp_fail);
        return tc;
    }
    // A registrar built from a plain integer adds no unit; it ends the current suite.
    static void close() { auto_test_unit_registrar reg(0); }

    dec::collector_t& collector = dec::collector_t::instance();
};

TEST_F(registrar_test, a_case_lands_in_the_current_suite_with_the_pending_decorators) {
    *dec::label("a") * dec::timeout(5);
    test_case* tc = add_case("tc", 2);

    test_suite& master = fw::master_test_suite();
    EXPECT_EQ(&fw::current_auto_test_suite(), &master);
    EXPECT_EQ(master.children, std::vector<ut::test_unit_id>{tc->id});
    EXPECT_EQ(tc->parent_id, master.id);
    EXPECT_EQ(tc->expected_failures, 2u);
    EXPECT_EQ(master.expected_failures, 2u);
    ASSERT_EQ(tc->decorators.size(), 2u);
    EXPECT_TRUE(tc->labels.empty());  // stored, not yet applied
    EXPECT_EQ(tc->timeout, 0u);
    // Registration has to drain the pending list, or the next unit would receive the same
    // decorators.
    EXPECT_TRUE(collector.decorator_lists.front().empty());
}

TEST_F(registrar_test, expected_failures_inside_a_suite_reach_the_suite_and_the_master_suite) {
    test_suite& s = open("s");
    test_case* tc = add_case("tc", 2);
    close();
    EXPECT_EQ(tc->expected_failures, 2u);
    // The case is added to a suite that already hangs in the tree, so its 2 is added at every
    // level above it: s and then the master suite.
    EXPECT_EQ(s.expected_failures, 2u);
    EXPECT_EQ(fw::master_test_suite().expected_failures, 2u);
}

TEST_F(registrar_test, a_suite_declared_again_by_name_is_reopened) {
    *dec::description("d");
    test_suite& s = open("s");
    // The suite takes the description when it is opened, which leaves c1 without it.
    EXPECT_EQ(s.decorators.size(), 1u);
    EXPECT_TRUE(collector.decorator_lists.front().empty());
    test_case* c1 = add_case("c1");
    close();
    EXPECT_EQ(&fw::current_auto_test_suite(), &fw::master_test_suite());

    test_case* between = add_case("between");
    // The name matches an existing child of the current suite, so that suite becomes current again
    // and c2 joins c1.
    test_suite& again = open("s");
    test_case* c2 = add_case("c2");
    close();

    EXPECT_EQ(&again, &s);
    EXPECT_EQ(s.children, (std::vector<ut::test_unit_id>{c1->id, c2->id}));
    // Reopening adds no second entry: s keeps its place before the case that was registered
    // between the two openings.
    EXPECT_EQ(fw::master_test_suite().children, (std::vector<ut::test_unit_id>{s.id, between->id}));
    EXPECT_EQ(s.file_name, "f.cpp");
    EXPECT_EQ(s.line_num, 10u);
}

TEST_F(registrar_test, nested_suites_stack_and_unstack) {
    test_suite& outer = open("outer");
    test_suite& inner = open("inner");
    test_case* tc = add_case("tc");
    // One closing goes up one level only, from inner to outer.
    close();
    EXPECT_EQ(&fw::current_auto_test_suite(), &outer);
    close();
    EXPECT_EQ(&fw::current_auto_test_suite(), &fw::master_test_suite());
    EXPECT_EQ(tc->parent_id, inner.id);
    EXPECT_EQ(inner.parent_id, outer.id);
    EXPECT_EQ(tc->full_name(), "outer/inner/tc");
}

TEST_F(registrar_test, a_surplus_closing_keeps_the_master_suite_current) {
    // Nothing is open, so both calls must leave the master suite in place for the case added
    // afterwards.
    close();
    close();
    EXPECT_EQ(&fw::current_auto_test_suite(), &fw::master_test_suite());
    test_case* tc = add_case("tc");
    EXPECT_EQ(tc->parent_id, fw::master_test_suite().id);
}

TEST_F(registrar_test, reopening_uses_the_name_as_written) {
    test_suite& first = open("a:b");
    close();
    // The lookup compares the raw "a:b" with the stored name "a_b", finds no match and creates a
    // second suite.
    test_suite& second = open("a:b");
    close();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.name, "a_b");
    EXPECT_EQ(second.name, "a_b");
    // Both suites are now children called "a_b", and the clash is reported only when the set-up is
    // finalized.
    EXPECT_THROW(fw::finalize_setup_phase(), fw::setup_error);
}

TEST_F(registrar_test, reopening_a_test_case_name_is_an_internal_error) {
    add_case("x");
    try {
        // The name is found among the children, but its unit is a case and cannot be fetched as a
        // suite.
        open("x");
        ADD_FAILURE() << "a test case was reopened as a suite";
    } catch (fw::internal_error const& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid test unit type");
    }
}

// Yields the given number of cases, named g0, g1, ...
class counting_generator : public ut::test_unit_generator {
public:
    explicit counting_generator(int n) : remaining(n) {}
    test_unit* next() const override {
        // A null pointer tells the caller that the generator is exhausted.
        if (remaining == 0) return nullptr;
        --remaining;
        ++made;
        // The counter has already been raised, so subtracting 1 makes the first unit g0; with n =
        // 2 the units are g0 and g1.
        return new test_case(("g" + std::to_string(made - 1)).c_str(), &empty_body);
    }
    // The counters are mutable because next() is const in the interface.
    mutable int remaining;
    mutable int made = 0;
};

TEST_F(registrar_test, a_generator_adds_every_unit_with_the_pending_decorators) {
    test_suite& s = open("s");
    *dec::label("gen");
    counting_generator gen(2);
    // A generator passed by reference is used up during registration, so both units exist without
    // finalizing the set-up.
    auto_test_unit_registrar reg(gen, collector);
    close();

    ASSERT_EQ(s.children.size(), 2u);
    for (ut::test_unit_id id : s.children) {
        test_unit& u = fw::get(id, ut::unit_type_case);
        ASSERT_EQ(u.decorators.size(), 1u) << u.name;
        EXPECT_EQ(u.parent_id, s.id);
    }
    EXPECT_TRUE(collector.decorator_lists.front().empty());
}

TEST_F(registrar_test, a_shared_generator_creates_its_units_when_the_set_up_is_finalized) {
    test_suite& s = open("s");
    *dec::label("late");
    auto gen = std::make_shared<counting_generator>(2);
    // With a shared pointer only the generator and the pending decorators are stored; the test
    // keeps its own handle to watch how many units were made.
    auto_test_unit_registrar reg(gen, collector);
    close();
    EXPECT_TRUE(collector.decorator_lists.front().empty());
    EXPECT_EQ(gen->made, 0);
    EXPECT_TRUE(s.children.empty());

    *dec::label("unrelated");  // pending at finalization, not at registration
    fw::finalize_setup_phase();

    EXPECT_EQ(gen->made, 2);
    ASSERT_EQ(s.children.size(), 2u);
    for (ut::test_unit_id id : s.children) {
        test_unit& u = fw::get(id, ut::unit_type_case);
        // Finalization also applies decorators, so the label itself is visible here, and it is the
        // one captured at registration.
        EXPECT_EQ(u.labels, std::vector<std::string>{"late"}) << u.name;
    }
}

// ---------------------------------------------------------------- global configuration

std::vector<std::string>* g_events = nullptr;

// Notifications write through g_events, so it must point to a live vector while an observer is
// registered.
struct recording_observer : ut::test_observer {
    recording_observer(std::string n, int p) : tag(std::move(n)), prio(p) {}
    void test_unit_aborted(test_unit const&) override { g_events->push_back(tag); }
    int priority() override { return prio; }
    std::string tag;
    int prio;
};

// The priority is not overridden, so the base class decides the position among the observers.
struct recording_configuration : ut::global_configuration {
    void test_unit_aborted(test_unit const&) override { g_events->push_back("configuration"); }
};

TEST(global_configuration_test, is_notified_between_priority_0_and_the_log) {
    std::vector<std::string> events;
    g_events = &events;
    recording_observer first("init", 0);
    recording_observer log("log", 2);
    // The observers are registered in reverse order, so the expected sequence 0, 1, 2 can only
    // come from their priorities.
    fw::register_observer(log);
    fw::register_observer(first);
    {
        recording_configuration config;
        EXPECT_EQ(config.priority(), 1);
        fw::test_unit_aborted(fw::master_test_suite());
        EXPECT_EQ(events, (std::vector<std::string>{"init", "configuration", "log"}));

        events.clear();
        // The destructor still runs at the end of this block, so it must cope with a configuration
        // that is already unregistered.
        config.unregister_from_framework();
        fw::test_unit_aborted(fw::master_test_suite());
        EXPECT_EQ(events, (std::vector<std::string>{"init", "log"}));
    }
    events.clear();
    {
        recording_configuration config;
    }  // the destructor deregisters
    fw::test_unit_aborted(fw::master_test_suite());
    EXPECT_EQ(events, (std::vector<std::string>{"init", "log"}));
    // Both observers live on the stack and have to leave the framework before they go out of
    // scope.
    fw::deregister_observer(first);
    fw::deregister_observer(log);
    g_events = nullptr;
}

}  // namespace
