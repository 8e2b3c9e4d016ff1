// Default run statuses, the run_test filter language and dependency inclusion.
#include "spine_support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace spine;
using vexil::unit_test::test_case;
using vexil::unit_test::test_suite;
using vexil::unit_test::test_unit;

namespace {

// Builds a small tree of suites and cases in the global framework, gives the framework state run
// filters and compares the set of cases left enabled with the expected names. The fixture makes a
// fresh tree for each test; deduce() hands over filters and recomputes the statuses from the
// master suite, and enabled_cases() then walks the tree to read the result. Tests first finish the
// setup phase, so that default statuses are settled before a filter changes them. Dependencies and
// labels are attached to the same tree, before that step.
void nothing() {}

using names = std::set<std::string>;

// master
//   s1: t1, t2 (declared disabled), t3 (label fast)
//   s2 (label fast): t4, t5
//   t9 (declared disabled)
class RunStatusTest : public ::testing::Test {
protected:
    // Only t2 and t9 get an explicit status; the other units keep the one they were constructed
    // with. The label sits on a single case and on a whole suite, so one label filter exercises
    // both.
    void SetUp() override {
        fresh_framework();
        default_parameters();
        test_suite& m = fw::master_test_suite();
        s1 = new test_suite("s1", "f", 1);
        m.add(s1);
        t1 = add_case(*s1, "t1");
        t2 = add_case(*s1, "t2");
        t3 = add_case(*s1, "t3");
        s2 = new test_suite("s2", "f", 2);
        m.add(s2);
        t4 = add_case(*s2, "t4");
        t5 = add_case(*s2, "t5");
        t9 = add_case(m, "t9");
        t2->default_status = test_unit::status_disabled;
        t9->default_status = test_unit::status_disabled;
        t3->add_label("fast");
        s2->add_label("fast");
    }
    // Tree and parameters are global, so they are reset here as well, to keep these units and
    // filters away from later tests.
    void TearDown() override {
        fresh_framework();
        default_parameters();
    }

    static test_case* add_case(test_suite& s, char const* name) {
        auto* c = new test_case(name, &nothing);
        s.add(c);
        return c;
    }

    // Returns whether anything was left enabled. It may be called repeatedly on one tree: each
    // call starts over, and an earlier selection does not add to the next.
    bool deduce(std::vector<std::string> const& filters) {
        set_filters(filters);
        return st().deduce_run_status(fw::master_test_suite().id);
    }

    // Full names of the test cases that will run.
    static names enabled_cases() {
        // The using declaration keeps the base class's other visit overloads visible, which
        // overriding just one of them would hide.
        struct collect : ut::test_tree_visitor {
            using ut::test_tree_visitor::visit;
            void visit(test_case const& tc) override { found.insert(tc.full_name()); }
            names found;
        } c;
        // The visitor records whatever case it is given and checks no status, so leaving out
        // disabled units is up to the traversal, requested by the false argument.
        ut::traverse_test_tree(fw::master_test_suite().id, c, false);
        return c.found;
    }

    test_suite* s1;
    test_suite* s2;
    test_case *t1, *t2, *t3, *t4, *t5, *t9;
};

// What runs by default: the six cases of the fixture without t2 and t9.
names const declared{"s1/t1", "s1/t3", "s2/t4", "s2/t5"};

TEST_F(RunStatusTest, DefaultStatusesFollowDeclarationsAndChildren) {
    test_suite& m = fw::master_test_suite();
    auto* off = new test_suite("off", "f", 3);  // declared disabled, one child declared enabled
    m.add(off);
    test_case* on = add_case(*off, "on");
    test_case* inherits = add_case(*off, "inherits");
    // Children disagree with their suite here: "on" has its own status and keeps it, "inherits"
    // has none and takes the suite's. The suite itself then ends enabled because one child is.
    off->default_status = test_unit::status_disabled;
    on->default_status = test_unit::status_enabled;
    auto* empty = new test_suite("empty", "f", 4);
    m.add(empty);
    auto* all_off = new test_suite("all_off", "f", 5);
    m.add(all_off);
    add_case(*all_off, "x")->default_status = test_unit::status_disabled;

    // status_invalid stands for "nothing to inherit" at the root. A suite with no enabled child,
    // whether empty or all disabled, must come out disabled.
    EXPECT_TRUE(st().finalize_default_run_status(m.id, test_unit::status_invalid));
    struct row {
        test_unit* tu;
        test_unit::run_status expected;
    } const rows[] = {
        {&m, test_unit::status_enabled},     {s1, test_unit::status_enabled},
        {t1, test_unit::status_enabled},     {t2, test_unit::status_disabled},
        {t9, test_unit::status_disabled},    {off, test_unit::status_enabled},
        {on, test_unit::status_enabled},     {inherits, test_unit::status_disabled},
        {empty, test_unit::status_disabled}, {all_off, test_unit::status_disabled},
    };
    for (auto const& r : rows) EXPECT_EQ(r.tu->default_status, r.expected) << r.tu->name;

    // Without filters the run takes the defaults.
    EXPECT_TRUE(deduce({}));
    EXPECT_EQ(enabled_cases(), (names{"s1/t1", "s1/t3", "s2/t4", "s2/t5", "off/on"}));
    EXPECT_FALSE(all_off->is_enabled());
}

struct filter_row {
    std::vector<std::string> filters;
    names expected;
};

TEST_F(RunStatusTest, FilterLanguage) {
    fw::finalize_setup_phase();
    names const everything{"s1/t1", "s1/t2", "s1/t3", "s2/t4", "s2/t5", "t9"};
    filter_row const rows[] = {
        {{}, declared},
        {{"s1/t1"}, {"s1/t1"}},
        {{"s1"}, {"s1/t1", "s1/t2", "s1/t3"}},  // a selected suite runs whole, disabled children too
        {{"!s1/t1"}, {"s1/t3", "s2/t4", "s2/t5"}},
        {{"+t9"}, {"s1/t1", "s1/t3", "s2/t4", "s2/t5", "t9"}},
        {{"+s1"}, declared},  // already enabled: t2 stays off
        {{"+s1/t2"}, {"s1/t1", "s1/t2", "s1/t3", "s2/t4", "s2/t5"}},
        {{"s1/t1", "s2"}, {"s1/t1", "s2/t4", "s2/t5"}},
        {{"s1/t1,t2"}, {"s1/t1", "s1/t2"}},
        {{"s1/t*"}, {"s1/t1", "s1/t2", "s1/t3"}},
        {{"*/*5"}, {"s2/t5"}},
        {{"*/*3*"}, {"s1/t3"}},
        {{"s*/t4,*1"}, {"s1/t1", "s2/t4"}},
        {{"@fast"}, {"s1/t3", "s2/t4", "s2/t5"}},
        {{"@slow"}, {}},
        {{"s1:!s1/t1"}, {"s1/t2", "s1/t3"}},
        {{"!s1/t1:s1"}, {"s1/t2", "s1/t3"}},  // disabling wins whatever the order
        {{"**"}, {}},
        {{"*"}, everything},
        {{"::"}, declared},   // only separators: no selector
        {{"s1\\\\"}, {}},  // the name "s1" and a backslash: no such unit
        {{"s1/t1*x"}, {}},
        {{"t1"}, {}},  // level 1 is the master suite's children
        {{"s1,,s2/t4"}, {"s2/t4"}},
    };
    for (auto const& r : rows) {
        std::string label;
        for (auto const& f : r.filters) label += "[" + f + "]";
        // The return value and the master suite's own status must both agree with the set: false
        // exactly when no case runs.
        bool const any = deduce(r.filters);
        EXPECT_EQ(enabled_cases(), r.expected) << label;
        EXPECT_EQ(any, !r.expected.empty()) << label;
        EXPECT_EQ(fw::master_test_suite().is_enabled(), !r.expected.empty()) << label;
    }
}

// Selecting one case enables the suite around it but not its sibling t3.
TEST_F(RunStatusTest, SuitesRunExactlyWhenSomethingInsideRuns) {
    fw::finalize_setup_phase();
    deduce({"s1/t1"});
    EXPECT_TRUE(s1->is_enabled());
    EXPECT_FALSE(s2->is_enabled());
    EXPECT_FALSE(t3->is_enabled());
}

TEST_F(RunStatusTest, MalformedFiltersAreRefusedBeforeAnyStatusChanges) {
    fw::finalize_setup_phase();
    // Sets a state that differs from the defaults, so that a partly applied bad filter would show.
    // In "s1:+" the valid s1 comes first, yet it must not take effect.
    deduce({"s2"});
    // "/" names no unit: it would select the master suite, disabled cases and all;
    // every other empty level is refused alike. A final backslash escapes nothing.
    std::vector<std::vector<std::string>> const bad{
        {"+"},    {"!"},     {""},     {"s1:+"},       {"s1", ""}, {"!:s1"}, {"/"},       {"s1:+//"},
        {"/s1"},  {"s1/"},   {"s1//t1"}, {"!s1//t1/"}, {"\\"},     {"s1/t\\"}, {"s2:s1\\"}, {"+/s1:s2"}};
    for (auto const& filters : bad) {
        try {
            deduce(filters);
            ADD_FAILURE() << "accepted [" << filters.back() << "]";
        } catch (fw::setup_error const& e) {
            EXPECT_STREQ(e.what(), "Invalid filter specification");
        }
        // Stands after the try block, so the statuses are checked whether or not the filter was
        // refused.
        EXPECT_EQ(enabled_cases(), (names{"s2/t4", "s2/t5"}));
    }
}

// The chain t1, t5, t4 shows that inclusion is transitive: t4 is reported as a dependency of t5,
// not of t1.
TEST_F(RunStatusTest, EnablingAUnitEnablesItsDependenciesAndSaysSo) {
    t1->depends_on(t5);
    t5->depends_on(t4);
    fw::finalize_setup_phase();

    // Must exist before deduce(), which writes the messages it captures.
    log_capture log;
    deduce({"s1/t1"});
    EXPECT_EQ(enabled_cases(), (names{"s1/t1", "s2/t4", "s2/t5"}));
    EXPECT_TRUE(s2->is_enabled());
    std::string const text = log.str();
    EXPECT_TRUE(contains(text, "Including test case s2/t5 as a dependency of test case s1/t1")) << text;
    EXPECT_TRUE(contains(text, "Including test case s2/t4 as a dependency of test case s2/t5")) << text;

    // A disabler does not touch the dependencies of what it disables.
    deduce({"s1/t1", "!s1/t1"});
    EXPECT_EQ(enabled_cases(), (names{"s2/t4", "s2/t5"}));
}

// Selecting t3 pulls in t9 through s1, although t9 is declared disabled. The other cases of s1
// stay off.
TEST_F(RunStatusTest, DependenciesOfEnclosingSuitesAreIncludedToo) {
    s1->depends_on(t9);
    fw::finalize_setup_phase();
    log_capture log;
    deduce({"s1/t3"});
    EXPECT_EQ(enabled_cases(), (names{"s1/t3", "t9"}));
    EXPECT_TRUE(contains(log.str(), "Including test case t9 as a dependency of test suite s1")) << log.str();
}

TEST_F(RunStatusTest, FiltersApplyBelowTheGivenRoot) {
    fw::finalize_setup_phase();
    // Calls the state directly, since deduce() starts at the master suite, where "t4" would match
    // nothing because its first level is s1, s2 and t9.
    set_filters({"t4"});  // relative to s2
    EXPECT_TRUE(st().deduce_run_status(s2->id));
    EXPECT_TRUE(t4->is_enabled());
    EXPECT_FALSE(t5->is_enabled());
    EXPECT_TRUE(s2->is_enabled());
}

}  // namespace
