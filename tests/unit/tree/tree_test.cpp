// Test units: ids, names, links, attributes, preconditions and tree walks.
#include "spine_support.hpp"

#include <vexil/test/decorator.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/results_collector.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace spine;
using vexil::unit_test::test_case;
using vexil::unit_test::test_suite;
using vexil::unit_test::test_unit;
using vexil::unit_test::test_unit_id;

namespace {

void nothing() {}

// Tests build small trees by hand with suite_in() and case_in(), then set statuses and results
// directly instead of running anything. The registry, the id counters and the results are global,
// so the framework is renewed on both sides of each test; that is what lets tests assert exact ids
// and registry sizes.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_framework(); }
    void TearDown() override { fresh_framework(); }

    test_suite& master() { return fw::master_test_suite(); }

    // Construction registers the suite and gives it an id; add() then links it to its parent.
    // Tests that need a unit without a parent call only the constructor.
    test_suite* suite_in(test_suite& parent, char const* name) {
        auto* s = new test_suite(name, "file.cpp", 1);
        parent.add(s);
        return s;
    }
    test_case* case_in(test_suite& parent, char const* name) {
        auto* c = new test_case(name, &nothing);
        parent.add(c);
        return c;
    }

    // The collector hands out its records as const. Casting that away lets a test plant an outcome
    // such as a failure or a skip without running a unit.
    static vexil::unit_test::test_results& record_of(test_unit_id id) {
        return const_cast<vexil::unit_test::test_results&>(ut::results_collector_t::instance().results(id));
    }
};

// ---------------------------------------------------------------- ids

TEST_F(TreeTest, IdsAreHandedOutPerKindFromTheirRangeStarts) {
    // Suites and cases are created alternately to show that they draw on separate counters: the
    // suites get 1 and 2 although a case was created in between.
    auto* s1 = new test_suite("s1", "f", 1);
    auto* c1 = new test_case("c1", &nothing);
    auto* s2 = new test_suite("s2", "f", 2);
    auto* c2 = new test_case("c2", &nothing);
    EXPECT_EQ(s1->id, 1u);
    EXPECT_EQ(s2->id, 2u);
    EXPECT_EQ(c1->id, 0x10000u);
    EXPECT_EQ(c2->id, 0x10001u);
    EXPECT_EQ(&fw::get(c2->id, ut::unit_type_case), c2);
    // The master suite created afterwards simply takes the next suite id.
    EXPECT_EQ(master().id, 3u);
}

TEST_F(TreeTest, KindFollowsFromTheIdAlone) {
    // No unit is registered for these ids: the kind comes from the number alone. The boundary lies
    // between 0xFFFF, still a suite, and 0x10000, the first case. 0xFFFF counts as a suite even
    // though suite ids are handed out only up to 0xFEFF.
    struct row {
        test_unit_id id;
        ut::test_unit_type kind;
    } const rows[] = {
        {1, ut::unit_type_suite},           {0xFEFF, ut::unit_type_suite},       {0xFFFF, ut::unit_type_suite},
        {0x10000, ut::unit_type_case},      {0xFFFFFFFD, ut::unit_type_case},    {0x12345678, ut::unit_type_case},
    };
    for (auto const& r : rows) EXPECT_EQ(ut::test_id_2_unit_type(r.id), r.kind) << std::hex << r.id;
}

TEST_F(TreeTest, ExhaustedIdRangesAreRefused) {
    // The counter is moved to the last id that may be given out, so one more case succeeds and the
    // one after it is refused.
    st().next_test_case_id = 0xFFFFFFFD;
    auto* last_case = new test_case("last", &nothing);
    EXPECT_EQ(last_case->id, 0xFFFFFFFDu);
    try {
        // The id is assigned during construction, so the constructor itself throws and no object
        // comes into being.
        test_case one_too_many("x", &nothing);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "too many test cases");
    }

    st().next_test_suite_id = 0xFEFF;
    auto* last_suite = new test_suite("last", "f", 1);
    EXPECT_EQ(last_suite->id, 0xFEFFu);
    try {
        test_suite one_too_many("x", "f", 1);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "too many test suites");
    }
    // The refused units left nothing behind in the registry.
    EXPECT_EQ(st().test_units.size(), 2u);
}

TEST_F(TreeTest, RegisteringAUnitTwiceIsRefused) {
    auto* c = new test_case("c", &nothing);
    auto* s = new test_suite("s", "f", 1);
    try {
        // The constructor has already registered the unit, so one explicit call is enough to make
        // a duplicate. The message depends on the kind of unit.
        fw::register_test_unit(c);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "test case already registered");
    }
    try {
        fw::register_test_unit(s);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "test suite already registered");
    }
}

TEST_F(TreeTest, LookupOfTheWrongKindOrAnUnknownIdFails) {
    auto* c = new test_case("c", &nothing);
    try {
        // The id exists but belongs to a case, so asking for a suite fails on the kind.
        fw::get<test_suite>(c->id);
        FAIL() << "no error";
    } catch (fw::internal_error const& e) {
        EXPECT_STREQ(e.what(), "Invalid test unit type");
    }
    // Accepting any kind does not help when the id is not registered at all.
    EXPECT_THROW(fw::get(0x4242, ut::unit_type_any), fw::internal_error);
}

TEST_F(TreeTest, DestroyingAUnitRemovesItFromTheRegistry) {
    auto* c = new test_case("c", &nothing);
    // The id is copied first because the unit cannot be read after it is deleted.
    test_unit_id const id = c->id;
    delete c;
    EXPECT_EQ(st().test_units.count(id), 0u);
}

// ---------------------------------------------------------------- names

TEST_F(TreeTest, SuiteNamesAreNormalized) {
    // One ampersand is dropped only if it is the very first character; then the ends are trimmed
    // and special characters become underscores. "&  a:b/c  " loses the ampersand, is trimmed to
    // "a:b/c" and ends as "a_b_c". " &x" starts with a space, so its ampersand survives as "&x".
    // Spaces inside a name stay.
    struct row {
        char const* given;
        char const* stored;
    } const rows[] = {
        {"&  a:b/c  ", "a_b_c"},  {"  ns::suite  ", "ns__suite"}, {"&fixture", "fixture"},
        {"&&x", "&x"},            {"   ", ""},                    {" &x", "&x"},
        {"a*b@c+d!e", "a_b_c_d_e"}, {"in ner", "in ner"},         {"", ""},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(ut::ut_detail::normalize_test_case_name(r.given), r.stored) << '"' << r.given << '"';
        // The constructor must store the same result as the free function. The suite is local to
        // the iteration, so it leaves the registry before the next row.
        test_suite s(r.given, "f", 1);
        EXPECT_EQ(s.name, r.stored) << '"' << r.given << '"';
    }
}

TEST_F(TreeTest, CaseNamesAndTheModuleNameAreStoredUnchanged) {
    test_case c(" &a:b ", &nothing);
    EXPECT_EQ(c.name, " &a:b ");
    // The constructor that takes only a name builds a module-level suite and skips normalization.
    test_suite m("  Mod:ule ");
    EXPECT_EQ(m.name, "  Mod:ule ");
}

TEST_F(TreeTest, TypeNamesDependOnTheKind) {
    test_case c("c", &nothing);
    test_suite s("s", "f", 1);
    EXPECT_EQ(c.type_name, "case");
    EXPECT_EQ(s.type_name, "suite");
    EXPECT_EQ(master().type_name, "module");
    EXPECT_EQ(master().name, "Master Test Suite");
    // The master suite is enabled from the start, which gives units that inherit their status
    // something to inherit. The effective status of a new unit stays invalid until something sets
    // it.
    EXPECT_EQ(master().default_status, test_unit::status_enabled);
    EXPECT_EQ(s.default_status, test_unit::status_inherit);
    EXPECT_EQ(c.effective_status, test_unit::status_invalid);
}

TEST_F(TreeTest, FullNamesLeaveOutTheMasterSuite) {
    test_suite* s = suite_in(master(), "s");
    test_suite* inner = suite_in(*s, "inner");
    test_case* c = case_in(*inner, "c");
    test_case* top = case_in(master(), "top");
    // This suite is never added to a parent, so its chain ends at a root that is not the master
    // suite, and its own name therefore stays in the path.
    auto* orphan = new test_suite("orphan", "f", 1);
    test_case* in_orphan = case_in(*orphan, "x");

    // The master suite is left out of the paths of other units but still answers with its own
    // name.
    EXPECT_EQ(master().full_name(), "Master Test Suite");
    EXPECT_EQ(top->full_name(), "top");
    EXPECT_EQ(s->full_name(), "s");
    EXPECT_EQ(c->full_name(), "s/inner/c");
    EXPECT_EQ(in_orphan->full_name(), "orphan/x");
}

// ---------------------------------------------------------------- building the tree

TEST_F(TreeTest, AddingLinksChildrenInOrderAndOverwritesTheTimeLimit) {
    test_suite* s = suite_in(master(), "s");
    auto* a = new test_case("a", &nothing);
    auto* b = new test_case("b", &nothing);
    // The limit set here is lost: add() writes its own timeout argument, which is 0 when omitted.
    a->timeout = 7;
    s->add(a);
    s->add(b, 0, 3);
    EXPECT_EQ(s->children, (std::vector<test_unit_id>{a->id, b->id}));
    EXPECT_EQ(a->parent_id, s->id);
    EXPECT_EQ(a->timeout, 0u);
    EXPECT_EQ(b->timeout, 3u);
    // Adding fills only the plain child list; the ranked one stays empty.
    EXPECT_TRUE(s->ranked_children.empty());
}

TEST_F(TreeTest, ExpectedFailuresPropagateToEveryAncestor) {
    test_suite* s = suite_in(master(), "s");
    auto* u = new test_case("u", &nothing);
    // s already hangs below the master suite, so the 2 passed here is counted at the case, at s
    // and at the master suite.
    s->add(u, 2);
    EXPECT_EQ(u->expected_failures, 2u);
    EXPECT_EQ(s->expected_failures, 2u);
    EXPECT_EQ(master().expected_failures, 2u);

    // A unit that already expects failures brings them along.
    auto* v = new test_suite("v", "f", 1);
    v->expected_failures = 3;
    // The 3 that v already carries is added to its new ancestors: s goes from 2 to 5, and so does
    // the master suite.
    s->add(v);
    EXPECT_EQ(v->expected_failures, 3u);
    EXPECT_EQ(s->expected_failures, 5u);
    EXPECT_EQ(master().expected_failures, 5u);

    // The increase follows the parent chain only: u goes to 3 and the master suite to 6, while its
    // sibling v keeps 3.
    u->increase_exp_fail(1);
    EXPECT_EQ(u->expected_failures, 3u);
    EXPECT_EQ(v->expected_failures, 3u);
    EXPECT_EQ(master().expected_failures, 6u);
}

TEST_F(TreeTest, RemoveAndGetByName) {
    test_suite* s = suite_in(master(), "s");
    test_case* a = case_in(*s, "a");
    test_case* b = case_in(*s, "b");
    EXPECT_EQ(s->get("b"), b->id);
    // A missing name yields the invalid id instead of an exception, so callers have to compare the
    // result.
    EXPECT_EQ(s->get("nope"), ut::invalid_test_unit_id);
    EXPECT_EQ(s->get("B"), ut::invalid_test_unit_id);

    s->remove(a->id);
    s->remove(0x4242);  // absent: nothing happens
    EXPECT_EQ(s->children, (std::vector<test_unit_id>{b->id}));
    // Removal cuts only the parent's entry. The unit keeps its parent id and stays registered, so
    // pointers to it remain valid.
    EXPECT_EQ(a->parent_id, s->id);
    EXPECT_EQ(&fw::get(a->id, ut::unit_type_case), a);
}

TEST_F(TreeTest, LabelsKeepOrderAndDuplicates) {
    test_case c("c", &nothing);
    c.add_label("fast");
    c.add_label("net");
    c.add_label("fast");
    EXPECT_EQ(c.labels, (std::vector<std::string>{"fast", "net", "fast"}));
    EXPECT_TRUE(c.has_label("net"));
    // Labels match as a whole and by case; a prefix is not enough.
    EXPECT_FALSE(c.has_label("fas"));
    EXPECT_FALSE(c.has_label("Fast"));
}

TEST_F(TreeTest, DependingOnTheMasterSuiteIsRefusedOnlyForTheMasterSuite) {
    test_case* c = case_in(master(), "c");
    test_case* d = case_in(master(), "d");
    try {
        // The master suite may not depend on anything, whatever the target is.
        master().depends_on(c);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "Can't add dependency to the master test suite");
    }
    c->depends_on(d);
    // Repeating a dependency is accepted and stored as a second entry.
    c->depends_on(d);
    EXPECT_EQ(c->dependencies, (std::vector<test_unit_id>{d->id, d->id}));
}

TEST_F(TreeTest, DuplicateChildNamesAreFoundByTheCheck) {
    test_suite* s = suite_in(master(), "s");
    case_in(*s, "a");
    case_in(*s, "b");
    s->check_for_duplicate_test_cases();  // unique names pass

    // add() accepts the clash, and only the explicit check reports it. A suite called "a" collides
    // with the case "a" because both kinds share the names within one parent.
    suite_in(*s, "a");
    try {
        s->check_for_duplicate_test_cases();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "test unit with name 'a' registered multiple times in the test suite 's'");
    }
}

// ---------------------------------------------------------------- generators

class counting_generator : public ut::test_unit_generator {
public:
    explicit counting_generator(int n) : m_left(n) {}
    test_unit* next() const override {
        if (m_left == 0) return nullptr;
        // The counter is read before it is lowered, so names run downwards: a generator for 2
        // units yields g2 and then g1, followed by null.
        return new test_case(("g" + std::to_string(m_left--)).c_str(), &nothing);
    }

private:
    mutable int m_left;
};

TEST_F(TreeTest, GeneratorsAddTheirUnitsWithTheGivenTimeLimit) {
    test_suite* s = suite_in(master(), "s");
    // The temporary generator is gone after this statement, so add() has to take out all units at
    // once. The limit of 4 applies to each of them.
    s->add(counting_generator(2), 4);
    ASSERT_EQ(s->children.size(), 2u);
    EXPECT_EQ(fw::get(s->children[0], ut::unit_type_case).name, "g2");
    EXPECT_EQ(fw::get(s->children[1], ut::unit_type_case).timeout, 4u);
}

TEST_F(TreeTest, DeferredGeneratorsCreateUnitsOnlyWhenGenerated) {
    auto& collector = ut::decorator::collector_t::instance();
    test_suite* s = suite_in(master(), "s");
    collector* ut::label("lazy");
    // The pending decorators move along with the generator, so the collector is empty although no
    // unit exists yet.
    s->add(std::make_shared<counting_generator>(2), collector);
    EXPECT_TRUE(s->children.empty());
    EXPECT_TRUE(collector.get_lazy_decorators().empty());

    s->generate();
    ASSERT_EQ(s->children.size(), 2u);
    for (test_unit_id id : s->children) {
        test_unit const& tu = fw::get(id, ut::unit_type_case);
        // The one stored decorator is given to every generated unit, not just to the first.
        EXPECT_EQ(tu.decorators.size(), 1u) << tu.name;
        EXPECT_EQ(tu.parent_id, s->id);
    }
    s->generate();  // the generators were consumed
    EXPECT_EQ(s->children.size(), 2u);
    EXPECT_TRUE(s->generators.empty());
}

// ---------------------------------------------------------------- preconditions

TEST_F(TreeTest, DependencyPreconditionsNameTheDependencyAndTheReason) {
    test_suite* s = suite_in(master(), "s");
    test_case* t = case_in(*s, "t");
    test_suite* inner = suite_in(*s, "inner");
    test_case* u = case_in(master(), "u");

    // Each row puts a dependency into one bad state and names the message it must cause. A failed
    // assertion and an abort share the text "has failed"; a suite that merely contains skipped
    // cases has its own wording.
    struct row {
        test_unit* dependency;
        std::function<void()> arrange;
        char const* message;
    } const rows[] = {
        {t, [t] { t->effective_status = test_unit::status_disabled; }, "dependency test case \"s/t\" is disabled"},
        {t, [t] { record_of(t->id).skipped_flag = true; }, "dependency test case \"s/t\" was skipped"},
        {t, [t] { record_of(t->id).assertions_failed = 1; }, "dependency test case \"s/t\" has failed"},
        {t, [t] { record_of(t->id).aborted_flag = true; }, "dependency test case \"s/t\" has failed"},
        {inner, [inner] { record_of(inner->id).test_cases_skipped = 2; },
         "dependency test suite \"s/inner\" has skipped test cases"},
    };
    for (auto const& r : rows) {
        // Statuses and records outlive a row, so both units are reset before each one; otherwise
        // an earlier failure would decide the later results.
        t->effective_status = test_unit::status_enabled;
        inner->effective_status = test_unit::status_enabled;
        record_of(t->id).clear();
        record_of(inner->id).clear();
        u->dependencies = {r.dependency->id};
        // Passing before arrange() runs proves that the state planted by the row is what makes the
        // second check fail.
        EXPECT_TRUE(static_cast<bool>(u->check_preconditions()));

        r.arrange();
        vexil::test_tools::assertion_result const res = u->check_preconditions();
        EXPECT_FALSE(static_cast<bool>(res)) << r.message;
        EXPECT_EQ(res.message_text(), r.message);
    }
}

TEST_F(TreeTest, UserPreconditionsAreCheckedAfterTheDependencies) {
    test_case* d = case_in(master(), "d");
    test_case* u = case_in(master(), "u");
    d->effective_status = test_unit::status_enabled;
    std::vector<test_unit_id> called_with;

    // The callable receives the id of the unit being checked, here u. It is called again in each
    // of the later checks up to the point where the list is cleared.
    u->add_precondition([&](test_unit_id id) -> vexil::test_tools::assertion_result {
        called_with.push_back(id);
        return true;
    });
    EXPECT_TRUE(static_cast<bool>(u->check_preconditions()));
    EXPECT_EQ(called_with, std::vector<test_unit_id>{u->id});

    u->add_precondition([](test_unit_id) -> vexil::test_tools::assertion_result { return false; });
    // A bare false carries no reason, so the message ends after the fixed text. With a message, as
    // in the next step, the reason follows a colon.
    EXPECT_EQ(u->check_preconditions().message_text(), "precondition failed");

    // The precondition without a message has to go first, because the check would stop there and
    // never reach the new one.
    u->preconditions.pop_back();
    u->add_precondition([](test_unit_id) {
        vexil::test_tools::assertion_result r(false);
        r.message() << "no network";
        return r;
    });
    EXPECT_EQ(u->check_preconditions().message_text(), "precondition failed: no network");

    // A failing dependency stops the check before any precondition runs.
    called_with.clear();
    // Making d a disabled dependency leaves the precondition last added failing as well, yet only
    // the dependency is reported.
    d->effective_status = test_unit::status_disabled;
    u->depends_on(d);
    EXPECT_EQ(u->check_preconditions().message_text(), "dependency test case \"d\" is disabled");
    EXPECT_TRUE(called_with.empty());
}

// The undefined-behaviour sanitizer must let the fault reach the signal handler.
__attribute__((no_sanitize("undefined"))) void read_through_null() {
    // The volatile qualifiers keep the compiler from deducing the null value or dropping the read,
    // so the access really happens at run time.
    int* volatile p = nullptr;
    int volatile v = *p;
    (void)v;
}

TEST_F(TreeTest, APreconditionThatThrowsOrFaultsFailsWithTheErrorDescribed) {
    test_case* u = case_in(master(), "u");
    bool later_called = false;
    // A raised error becomes a failed result whose text tells what was raised. For a standard
    // exception that is its type and what(), for a C string the text itself, and for other types
    // such as int only "unknown type".
    struct row {
        std::function<void()> raise;
        std::string message;
    } const rows[] = {
        {[] { throw std::runtime_error("what"); }, "precondition failed: std::runtime_error: what"},
        {[] { throw 7; }, "precondition failed: unknown type"},
        {[] { throw "text"; }, "precondition failed: C string: text"},
        {read_through_null, "precondition failed: memory access violation at address: 0x00000000: no mapping at fault address"},
        // An aborting assertion inside a precondition: it did not hold.
        {[] { throw vexil::execution_aborted(); }, "precondition failed"},
    };
    for (row const& r : rows) {
        // Each row starts with an empty list, so the raising callable is first and the recording
        // one second.
        u->preconditions.clear();
        u->add_precondition([&r](test_unit_id) -> vexil::test_tools::assertion_result {
            r.raise();
            return true;
        });
        // This one must never run: the check ends at the first precondition that fails.
        u->add_precondition([&](test_unit_id) -> vexil::test_tools::assertion_result {
            later_called = true;
            return true;
        });
        // Starting from true makes an escaping exception show up twice, because the assignment
        // would not happen and the next expectation would fail too.
        vexil::test_tools::assertion_result res(true);
        EXPECT_NO_THROW(res = u->check_preconditions()) << r.message;
        EXPECT_FALSE(static_cast<bool>(res)) << r.message;
        EXPECT_EQ(res.message_text(), r.message);
    }
    EXPECT_FALSE(later_called);

    // An entry without a callable fails the same way instead of escaping.
    u->preconditions.assign(1, test_unit::precondition_t());
    std::string const empty_entry = u->check_preconditions().message_text().str();
    // Searching backwards from position 0 can match only at the start. The rest is not compared
    // because the text of what() is left to the standard library.
    EXPECT_EQ(empty_entry.rfind("precondition failed: std::bad_function_call: ", 0), 0u) << empty_entry;
}

// ---------------------------------------------------------------- walks

class journal_visitor : public ut::test_tree_visitor {
public:
    using ut::test_tree_visitor::visit;
    void visit(test_case const& tc) override {
        // The event is written before the callback runs, so the record does not depend on what the
        // callback does to the tree.
        events.push_back("case " + tc.name);
        if (on_case) on_case(tc);
    }
    // Returning false keeps the walk out of the suite, but its start event has been recorded by
    // then.
    bool test_suite_start(test_suite const& ts) override {
        events.push_back("start " + ts.name);
        return ts.name != stop_at;
    }
    void test_suite_finish(test_suite const& ts) override { events.push_back("finish " + ts.name); }

    std::vector<std::string> events;
    std::string stop_at;
    std::function<void(test_case const&)> on_case;
};

TEST_F(TreeTest, TraversalIsPreOrderWithSuiteFinishes) {
    test_suite* s = suite_in(master(), "s");
    case_in(*s, "a");
    test_suite* inner = suite_in(*s, "in");
    case_in(*inner, "b");
    case_in(master(), "c");

    journal_visitor v;
    // The last argument makes the walk ignore run status. It is needed here because no unit has
    // been given an effective status.
    ut::traverse_test_tree(master().id, v, true);
    EXPECT_EQ(v.events, (std::vector<std::string>{"start Master Test Suite", "start s", "case a", "start in",
                                                  "case b", "finish in", "finish s", "case c",
                                                  "finish Master Test Suite"}));

    // A suite the visitor does not enter gets no finish.
    journal_visitor stop;
    // The walk reports the start of "in" but neither its case "b" nor its finish, and then
    // completes s as usual.
    stop.stop_at = "in";
    ut::traverse_test_tree(*s, stop, true);
    EXPECT_EQ(stop.events, (std::vector<std::string>{"start s", "case a", "start in", "finish s"}));
}

TEST_F(TreeTest, TraversalRespectsRunStatusUnlessIgnored) {
    test_suite* on = suite_in(master(), "on");
    test_case* a = case_in(*on, "a");
    test_case* b = case_in(*on, "b");
    test_suite* off = suite_in(master(), "off");
    test_case* c = case_in(*off, "c");
    master().effective_status = test_unit::status_enabled;
    on->effective_status = test_unit::status_enabled;
    a->effective_status = test_unit::status_enabled;
    b->effective_status = test_unit::status_disabled;
    off->effective_status = test_unit::status_disabled;
    c->effective_status = test_unit::status_enabled;  // enabled, but inside a disabled suite

    journal_visitor v;
    ut::traverse_test_tree(master().id, v, false);
    // A disabled suite is passed over without even a start event, and everything below it goes
    // with it.
    EXPECT_EQ(v.events, (std::vector<std::string>{"start Master Test Suite", "start on", "case a", "finish on",
                                                  "finish Master Test Suite"}));

    ut::test_case_counter counter;
    ut::traverse_test_tree(master().id, counter, false);
    // Only a counts: b is disabled itself, and c lies in a suite that is not entered.
    EXPECT_EQ(counter.count, 1u);

    ut::test_case_counter all;
    ut::traverse_test_tree(master().id, all, true);
    EXPECT_EQ(all.count, 1u);  // the walk ignores status, the counter does not: c is not counted

    journal_visitor single;
    // The status also applies to the unit where the walk begins, so a disabled case gives no
    // events.
    ut::traverse_test_tree(*b, single, false);
    EXPECT_TRUE(single.events.empty());
}

TEST_F(TreeTest, TraversalSurvivesRemovalAndIgnoresAdditions) {
    test_suite* s = suite_in(master(), "s");
    case_in(*s, "a");
    case_in(*s, "b");
    case_in(*s, "c");

    journal_visitor v;
    // The callback changes the child list while the walk is going through it. After a is removed,
    // b, c becomes the list, and simply moving on to the second place would skip b.
    v.on_case = [&](test_case const& tc) {
        if (tc.name == "a") s->remove(tc.id);  // the current child goes; b moves into its place
        // The new case lands at the end of the list during the walk and must not be visited in it.
        if (tc.name == "b") case_in(*s, "late");
    };
    ut::traverse_test_tree(*s, v, true);
    // Every child present at the start is visited exactly once, including the one that was removed
    // during its own visit.
    EXPECT_EQ(v.events, (std::vector<std::string>{"start s", "case a", "case b", "case c", "finish s"}));
}

}  // namespace
