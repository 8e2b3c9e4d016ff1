// White-box tests of the decorator collector and of every decorator's effect on a unit.
#include <vexil/test/decorator.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ut = vexil::unit_test;
namespace dec = vexil::unit_test::decorator;
using ut::test_case;
using ut::test_suite;
using ut::test_unit;

namespace {

// The test cases here are only built and decorated, never run, so the body has nothing to do.
void empty_body() {}

// Each test runs in its own process, but the collector is a singleton: start clean.
class collector_test : public ::testing::Test {
protected:
    // One empty list must remain, not zero: decorators are added to the front list, which
    // therefore has to exist.
    void SetUp() override { collector.decorator_lists.assign(1, {}); }

    dec::collector_t& collector = dec::collector_t::instance();
};

// Yields null when the handle holds another kind of decorator, so callers check the result before
// reading label_text.
dec::label const* as_label(dec::base_ptr const& p) { return dynamic_cast<dec::label const*>(p.get()); }

TEST_F(collector_test, chained_decorators_are_cloned_into_the_current_list_in_order) {
    dec::label a("a");
    dec::label b("b");
    // The unary * puts a into the current list and returns the collector; the binary * appends b
    // to the same list.
    dec::collector_t& result = *a * b;

    EXPECT_EQ(&result, &collector);
    ASSERT_EQ(collector.decorator_lists.size(), 1u);
    ASSERT_EQ(collector.decorator_lists.front().size(), 2u);
    dec::label const* first = as_label(collector.decorator_lists.front()[0]);
    dec::label const* second = as_label(collector.decorator_lists.front()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, &a);  // a copy, not the declaration's object
    EXPECT_EQ(first->label_text, "a");
    EXPECT_EQ(second->label_text, "b");
}

TEST_F(collector_test, store_in_appends_the_current_list_and_reset_empties_it) {
    test_case* tc = new test_case("tc", &empty_body);
    // A decorator that is already on the unit shows that store_in appends: it keeps index 0 and
    // the two labels follow, three in all.
    tc->decorators.push_back(std::make_shared<dec::timeout>(1));
    *dec::label("a") * dec::label("b");
    // Copies the handles, so the checks below can show that the unit shares the same objects and
    // does not get new clones.
    std::vector<dec::base_ptr> held = collector.decorator_lists.front();

    collector.store_in(*tc);
    ASSERT_EQ(tc->decorators.size(), 3u);
    EXPECT_EQ(tc->decorators[1], held[0]);
    EXPECT_EQ(tc->decorators[2], held[1]);
    EXPECT_EQ(collector.decorator_lists.front().size(), 2u);  // the collector keeps its handles

    // With only one list present, reset empties it but does not remove it, so the collector is
    // ready for the next declaration.
    collector.reset();
    ASSERT_EQ(collector.decorator_lists.size(), 1u);
    EXPECT_TRUE(collector.decorator_lists.front().empty());
}

TEST_F(collector_test, stack_opens_a_fresh_list_that_reset_drops_again) {
    *dec::label("outer");
    *dec::stack_decorator() * dec::label("inner");

    // The stack decorator pushes a new list to the front and is itself its first entry, so the
    // list has two elements and "outer" waits in the one behind.
    ASSERT_EQ(collector.decorator_lists.size(), 2u);
    // Refers into the front list, which reset removes; it must not be used after that call.
    std::vector<dec::base_ptr> const& current = collector.decorator_lists.front();
    ASSERT_EQ(current.size(), 2u);
    EXPECT_NE(dynamic_cast<dec::stack_decorator const*>(current[0].get()), nullptr);
    ASSERT_NE(as_label(current[1]), nullptr);
    EXPECT_EQ(as_label(current[1])->label_text, "inner");

    // Comparing the vectors compares handles, so the lazy copy holds the same decorator objects as
    // the list.
    std::vector<dec::base_ptr> lazy = collector.get_lazy_decorators();
    EXPECT_EQ(lazy, current);

    // With two lists, reset drops the front one, and the outer list becomes current again with its
    // label intact.
    collector.reset();
    ASSERT_EQ(collector.decorator_lists.size(), 1u);
    ASSERT_EQ(collector.decorator_lists.front().size(), 1u);
    EXPECT_EQ(as_label(collector.decorator_lists.front()[0])->label_text, "outer");
    EXPECT_EQ(lazy.size(), 2u);  // the lazy copy is independent of the collector
}

// ---------------------------------------------------------------- apply

// master -> s1 -> {t1, s2 -> t3}, master -> t2
class apply_test : public ::testing::Test {
protected:
    void SetUp() override {
        // The master suite is shared by the whole process, so the units added below stay in it.
        // This relies on each test running in its own process.
        master = &ut::framework::master_test_suite();
        s1 = new test_suite("s1", "f.cpp", 1);
        s2 = new test_suite("s2", "f.cpp", 2);
        t1 = new test_case("t1", &empty_body);
        t2 = new test_case("t2", &empty_body);
        t3 = new test_case("t3", &empty_body);
        master->add(s1);
        master->add(t2);
        s1->add(t1);
        s1->add(s2);
        s2->add(t3);
    }

    test_suite* master = nullptr;
    test_suite* s1 = nullptr;
    test_suite* s2 = nullptr;
    test_case* t1 = nullptr;
    test_case* t2 = nullptr;
    test_case* t3 = nullptr;
};

// A repeated label is kept: the second "a" appears again at the end.
TEST_F(apply_test, labels_accumulate_in_order) {
    dec::label("a").apply(*t1);
    dec::label("b").apply(*t1);
    dec::label("a").apply(*t1);
    EXPECT_EQ(t1->labels, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(apply_test, descriptions_concatenate_without_separator) {
    dec::description("x").apply(*s1);
    dec::description("y").apply(*s1);
    EXPECT_EQ(s1->description, "xy");
}

TEST_F(apply_test, a_later_timeout_replaces_an_earlier_one) {
    dec::timeout(3).apply(*t1);
    dec::timeout(7).apply(*t1);
    EXPECT_EQ(t1->timeout, 7u);
}

// The count given to t3 reaches s2, s1 and the master suite, which all contain it. t1 is a sibling
// of s2, not an ancestor, and stays at 0.
TEST_F(apply_test, expected_failures_raise_the_unit_and_every_ancestor) {
    dec::expected_failures(2).apply(*t3);
    EXPECT_EQ(t3->expected_failures, 2u);
    EXPECT_EQ(s2->expected_failures, 2u);
    EXPECT_EQ(s1->expected_failures, 2u);
    EXPECT_EQ(master->expected_failures, 2u);
    EXPECT_EQ(t1->expected_failures, 0u);
}

// Empty parts between slashes are skipped, so "/s1//t1/" leads to the same unit as "s1/t1". The
// target may be a suite as well as a case, and what is stored is its id.
TEST_F(apply_test, dependency_paths_resolve_from_the_master_suite) {
    struct {
        char const* path;
        test_unit const* expected;
    } const cases[] = {{"s1/t1", t1}, {"/s1//t1/", t1}, {"s1", s1}, {"s1/s2/t3", t3}};
    for (auto const& c : cases) {
        // apply appends, so the entry from the previous path has to go before the size can be
        // checked.
        t2->dependencies.clear();
        dec::depends_on(c.path).apply(*t2);
        ASSERT_EQ(t2->dependencies.size(), 1u) << c.path;
        EXPECT_EQ(t2->dependencies[0], c.expected->id) << c.path;
    }
}

// Covers names that do not exist and paths that continue below a test case, such as "s1/t1/x",
// where there is nothing to descend into. The message repeats the path unchanged, doubled slashes
// included.
TEST_F(apply_test, unresolvable_dependency_paths_name_the_path_as_written) {
    for (char const* path : {"s1/t1/x", "nosuch", "s1/nosuch", "/s1//x/", "t2/t1"}) {
        try {
            dec::depends_on(path).apply(*t2);
            ADD_FAILURE() << "no error for " << path;
        } catch (ut::framework::setup_error const& e) {
            EXPECT_EQ(std::string(e.what()), std::string("incorrect dependency specification ") + path);
        }
        // The path is resolved before anything is stored, so a failure leaves the unit without a
        // partial entry.
        EXPECT_TRUE(t2->dependencies.empty()) << path;
    }
}

// With nothing but slashes no name is left to follow, so the search stays at the master suite.
// That lookup succeeds, and the dependency is then refused with its own message.
TEST_F(apply_test, a_path_without_names_is_the_master_suite_which_is_refused) {
    for (char const* path : {"", "/", "//"}) {
        try {
            dec::depends_on(path).apply(*t2);
            ADD_FAILURE() << "no error for '" << path << "'";
        } catch (ut::framework::setup_error const& e) {
            EXPECT_EQ(std::string(e.what()), "Can't add dependency to the master test suite");
        }
    }
}

// The status can be set only while it is still status_inherit. The second decorator throws with
// the full path of the unit, and the first setting remains.
TEST_F(apply_test, enabled_and_disabled_set_the_default_status_once) {
    dec::disabled().apply(*t1);
    EXPECT_EQ(t1->default_status, test_unit::status_disabled);
    dec::enabled().apply(*t3);
    EXPECT_EQ(t3->default_status, test_unit::status_enabled);

    try {
        dec::enabled().apply(*t1);
        ADD_FAILURE() << "second enabled/disabled decorator accepted";
    } catch (ut::framework::setup_error const& e) {
        EXPECT_EQ(std::string(e.what()), "Can't apply multiple enabled/disabled decorators to the same test unit s1/t1");
    }
    EXPECT_EQ(t1->default_status, test_unit::status_disabled);
}

// The master suite starts as enabled rather than inheriting, since it has no parent to inherit
// from. The rule against setting the status twice therefore rejects even the first decorator.
TEST_F(apply_test, the_master_suite_already_has_a_default_status) {
    EXPECT_THROW(dec::disabled().apply(*master), ut::framework::setup_error);
    EXPECT_EQ(master->default_status, test_unit::status_enabled);
}

// The bodies are empty because only the identity of the object is checked.
struct counting_fixture : ut::test_unit_fixture {
    void setup() override {}
    void teardown() override {}
};

TEST_F(apply_test, a_fixture_clone_shares_the_fixture_object) {
    auto fx = std::make_shared<counting_fixture>();
    dec::fixture_t original(fx);
    // Cloning copies the shared pointer and not the fixture. Applying the clone twice then adds
    // two entries for the same object, as duplicates are not removed.
    dec::base_ptr copy = original.clone();
    copy->apply(*t1);
    copy->apply(*t1);
    ASSERT_EQ(t1->fixtures.size(), 2u);
    EXPECT_EQ(t1->fixtures[0].get(), fx.get());
    EXPECT_EQ(t1->fixtures[1].get(), fx.get());
}

TEST_F(apply_test, a_precondition_is_added_and_called_with_the_unit_id) {
    // Starts from an id that no unit has, so the final comparison can hold only if the
    // precondition was called with the id of t1.
    ut::test_unit_id seen = ut::invalid_test_unit_id;
    // The lambda captures seen by reference, so the copy stored in the unit may be called only
    // while this test is running.
    dec::precondition pc([&seen](ut::test_unit_id id) {
        seen = id;
        return vexil::test_tools::assertion_result(false);
    });
    // The clone is a temporary that is gone after this statement, so the unit needs its own hold
    // on the callable for the call below.
    pc.clone()->apply(*t1);
    ASSERT_EQ(t1->preconditions.size(), 1u);
    EXPECT_FALSE(static_cast<bool>(t1->preconditions[0](t1->id)));
    EXPECT_EQ(seen, t1->id);
}

// The decorator matters only to the collector, where it opens a new list. Applied to a unit it
// leaves the status at status_inherit, so a later enabled or disabled is still accepted.
TEST_F(apply_test, the_stack_decorator_changes_nothing) {
    dec::stack_decorator().apply(*t1);
    EXPECT_TRUE(t1->labels.empty());
    EXPECT_TRUE(t1->dependencies.empty());
    EXPECT_EQ(t1->default_status, test_unit::status_inherit);
}

}  // namespace
