// Running the tree: sibling order, the run protocol, fixtures, time budgets,
// aborts and shuffling.
#include "spine_support.hpp"

#include <vexil/test/auto_registration.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/unit_test_monitor.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace spine;
using vexil::unit_test::test_case;
using vexil::unit_test::test_suite;
using vexil::unit_test::test_unit;
using vexil::unit_test::test_unit_id;

namespace {

// Each test gets a new framework with the results collector and a recorder attached. The recorder
// writes observer events to the same journal as the test bodies, so one vector shows how
// notifications, fixtures and bodies interleave.
class ExecutionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_framework();
        default_parameters();
        ut::results_reporter::set_stream(report);
        // fw::init registers the collector in a normal start; these tests never call it, so the
        // collector is attached by hand.
        fw::register_observer(ut::results_collector_t::instance());
        fw::register_observer(rec);
    }
    void TearDown() override {
        fresh_framework();
        default_parameters();
        // The report stream is a member of this fixture and dies with it, so the reporter must be
        // pointed elsewhere before that.
        ut::results_reporter::set_stream(std::cerr);
    }

    test_suite& master() { return fw::master_test_suite(); }

    // The suite is allocated here and handed to the tree through add(). The returned pointer is
    // for wiring and checking, and must not be used once the framework has been cleared.
    test_suite* suite(test_suite& parent, char const* name) {
        auto* s = new test_suite(name, "f", 1);
        parent.add(s);
        return s;
    }
    // The wrapper journals "body <name>" before it calls the body, so a body that throws still
    // leaves its entry. The name is captured as a bare pointer and read when the case runs, so
    // pass a string literal.
    test_case* tcase(test_suite& parent, char const* name, std::function<void()> body = [] {}) {
        auto* c = new test_case(name, [this, name, body] {
            journal.push_back(std::string("body ") + name);
            body();
        });
        parent.add(c);
        return c;
    }

    // Finalizes the set-up and deduces the run statuses, as a run would.
    void prepare() {
        // Finalizing comes first because it settles default statuses and sibling ranks. Changes to
        // the tree, its dependencies or default_status therefore belong before prepare(); a case
        // added later needs another call.
        fw::finalize_setup_phase();
        st().deduce_run_status(master().id);
    }

    std::vector<std::string> only(char const* prefix) const {
        std::vector<std::string> r;
        // rfind with position 0 can match just at the start of the entry, so this is a prefix test
        // and not a search: "body" picks "body a" but not an entry that has the word further in.
        for (auto const& e : journal)
            if (e.rfind(prefix, 0) == 0) r.push_back(e);
        return r;
    }

    // Declared before the recorder, which is built on it; members are initialized in declaration
    // order, so keep journal first.
    std::vector<std::string> journal;
    // Start events go out in ascending priority, so 10 puts this recorder behind the throwing
    // observers of priority 5 used below. What it misses or hears late shows where they broke in.
    recorder rec{journal, 10};
    std::ostringstream report;
};

// Journals its calls, optionally failing in setup().
class journal_fixture : public ut::test_unit_fixture {
public:
    journal_fixture(std::vector<std::string>& j, std::string tag, bool fail = false)
        : m_journal(j), m_tag(std::move(tag)), m_fail(fail) {}
    // The entry is written before the throw, so a failing setup is visible in the journal too.
    void setup() override {
        m_journal.push_back("setup " + m_tag);
        if (m_fail) throw std::runtime_error("setup failed");
    }
    void teardown() override { m_journal.push_back("teardown " + m_tag); }

private:
    // A reference, so the journal must outlive the unit that holds this fixture.
    std::vector<std::string>& m_journal;
    std::string m_tag;
    bool m_fail;
};

// ---------------------------------------------------------------- sibling order

TEST_F(ExecutionTest, DependenciesOrderSiblings) {
    test_suite* s = suite(master(), "S");
    test_case* a = tcase(*s, "A");
    test_case* b = tcase(*s, "B");
    test_case* c = tcase(*s, "C");
    // A dependency lifts the rank one above the unit depended on: c has none and stays at 1, so a
    // gets 2. b is unrelated and stays at 1 as well.
    a->depends_on(c);
    prepare();
    EXPECT_EQ(a->sibling_rank, 2u);
    EXPECT_EQ(b->sibling_rank, 1u);
    EXPECT_EQ(c->sibling_rank, 1u);

    fw::run();
    // Ranks run in ascending order and declaration order decides within a rank: B and C share rank
    // 1, then comes A with rank 2, although it was declared first.
    EXPECT_EQ(only("body"), (std::vector<std::string>{"body B", "body C", "body A"}));
}

TEST_F(ExecutionTest, CrossSuiteDependenciesOrderTheSiblingAncestors) {
    test_suite* s1 = suite(master(), "S1");
    test_case* x = tcase(*s1, "x");
    test_suite* s2 = suite(master(), "S2");
    test_suite* deep = suite(*s2, "deep");
    test_case* y = tcase(*deep, "y");
    // x and y are not siblings, so the edge is carried up to the ancestors that are: S1 for x and
    // S2 for y, both children of the master suite. S1 then ranks behind S2, even though y sits one
    // level deeper.
    x->depends_on(y);
    prepare();
    EXPECT_EQ(s1->sibling_rank, 2u);
    EXPECT_EQ(s2->sibling_rank, 1u);
    EXPECT_EQ(x->sibling_rank, 1u);  // nothing to order inside S1

    fw::run();
    EXPECT_EQ(only("body"), (std::vector<std::string>{"body y", "body x"}));
}

TEST_F(ExecutionTest, CyclicDependenciesAreRefused) {
    // Each row wires one cycle among suite S and its cases a and b. The last two are cycles
    // through containment: a suite cannot be complete before its children are, so a dependency
    // between the two in either direction can never be met.
    struct row {
        char const* name;
        std::function<void(test_suite&, test_case&, test_case&)> wire;
        char const* message;
    } const rows[] = {
        {"mutual", [](test_suite&, test_case& a, test_case& b) { a.depends_on(&b), b.depends_on(&a); },
         "Cyclic dependency detected involving test unit \"S/a\""},
        {"self", [](test_suite&, test_case& a, test_case&) { a.depends_on(&a); },
         "Cyclic dependency detected involving test unit \"S/a\""},
        {"own suite", [](test_suite& s, test_case&, test_case& b) { b.depends_on(&s); },
         "Cyclic dependency detected involving test unit \"S\""},
        {"descendant", [](test_suite& s, test_case& a, test_case&) { s.depends_on(&a); },
         "Cyclic dependency detected involving test unit \"S\""},
    };
    for (auto const& r : rows) {
        // The edges of the previous row would still be in the tree and cause its error again, so
        // each row builds a new one.
        fresh_framework();
        test_suite* s = suite(master(), "S");
        test_case* a = tcase(*s, "a");
        test_case* b = tcase(*s, "b");
        r.wire(*s, *a, *b);
        try {
            // depends_on() accepts the edge without complaint; the cycle is found here, when ranks
            // are worked out.
            fw::finalize_setup_phase();
            ADD_FAILURE() << r.name << ": no error";
        } catch (fw::setup_error const& e) {
            EXPECT_STREQ(e.what(), r.message) << r.name;
        }
    }
}

// ---------------------------------------------------------------- run protocol

TEST_F(ExecutionTest, NothingToRunIsRefused) {
    master();
    prepare();
    try {
        fw::run();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "test tree is empty");
    }

    // The refused run leaves the framework usable, so the same tree is extended rather than
    // rebuilt.
    tcase(master(), "only");
    prepare();
    // The tree now has a case but the filter matches none, which must give a different message
    // from the empty tree above.
    set_filters({"nothing_like_this"});
    try {
        fw::run();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "no test cases matching filter or all test cases were disabled");
    }
    // Both refusals come before test_start is sent, so the recorder has heard nothing.
    EXPECT_TRUE(journal.empty());
}

TEST_F(ExecutionTest, ARunAnnouncesStartAndFinishAroundTheTree) {
    test_suite* s = suite(master(), "s");
    tcase(*s, "a");
    tcase(master(), "b");
    test_case* off = tcase(master(), "off");
    off->default_status = test_unit::status_disabled;
    prepare();

    fw::run();
    // test_start carries the number of enabled cases: a and b make 2, while the disabled case is
    // neither counted nor announced. Nested units appear by path, as in "s/a", without the name of
    // the master suite.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_start 2", "start Master Test Suite", "start s", "start s/a",
                                                 "body a", "finish s/a", "finish s", "start b", "body b",
                                                 "finish b", "finish Master Test Suite", "test_finish"}));
    EXPECT_FALSE(fw::test_in_progress());
    EXPECT_FALSE(report.str().empty());  // the report was made
}

TEST_F(ExecutionTest, FinishEventsGoInDescendingPriority) {
    // The standard recorder would add untagged entries between those of the two tagged ones.
    fw::deregister_observer(rec);
    recorder low(journal, 1, "1"), high(journal, 2, "2");
    // Registered in the reverse of the expected order, so the result can come from the priorities
    // alone.
    fw::register_observer(high);
    fw::register_observer(low);
    tcase(master(), "a");
    prepare();
    fw::run();
    // Start events go 1 then 2, finish events 2 then 1, so the events of the observers nest like
    // brackets: the first to hear a start is the last to hear the matching finish.
    EXPECT_EQ(journal, (std::vector<std::string>{"1: test_start 1", "2: test_start 1", "1: start Master Test Suite",
                                                 "2: start Master Test Suite", "1: start a", "2: start a",
                                                 "body a", "2: finish a", "1: finish a",
                                                 "2: finish Master Test Suite", "1: finish Master Test Suite",
                                                 "2: test_finish", "1: test_finish"}));
}

TEST_F(ExecutionTest, RunIsInProgressOnlyWhileTheTreeExecutes) {
    std::vector<bool> seen;
    // Samples the progress flag inside the notifications themselves, since it is the moment of
    // each change that matters here.
    struct progress_probe : ut::test_observer {
        explicit progress_probe(std::vector<bool>& s) : seen(s) {}
        void test_start(ut::counter_t) override { seen.push_back(fw::test_in_progress()); }
        void test_unit_start(test_unit const&) override { seen.push_back(fw::test_in_progress()); }
        void test_finish() override { seen.push_back(fw::test_in_progress()); }
        std::vector<bool>& seen;
    } probe(seen);
    fw::register_observer(probe);
    tcase(master(), "a");
    prepare();
    fw::run();
    // The four samples are test_start, the start of the master suite, the start of "a" and
    // test_finish. The flag goes up after the start has been announced and comes down before the
    // finish is.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}

TEST_F(ExecutionTest, NestedRunsSendNoStartOrFinish) {
    test_case* a = tcase(master(), "a");
    prepare();
    // Set by hand to stand for a call made from inside a running test.
    st().in_progress = true;
    // With true the call joins the run in progress, so just the events of the unit itself appear
    // and the flag stays set.
    fw::run(a, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "body a", "finish a"}));
    EXPECT_TRUE(fw::test_in_progress());

    journal.clear();
    fw::run(a->id, false);  // a fresh run, even inside another one
    EXPECT_EQ(journal.front(), "test_start 1");
    EXPECT_EQ(journal.back(), "test_finish");
    // The inner run puts the flag back to the value it found instead of clearing it, otherwise the
    // outer run would look finished.
    EXPECT_TRUE(fw::test_in_progress());
    st().in_progress = false;
}

TEST_F(ExecutionTest, AFailingStartNotificationSkipsTheTree) {
    struct failing_start : ut::test_observer {
        void test_start(ut::counter_t) override { throw std::runtime_error("observer broke"); }
        // Ahead of the recorder at 10. The failure is reported while test_start is still being
        // delivered, which is why "exception" and "aborted" stand before the recorder's own
        // "test_start 1".
        int priority() override { return 5; }
    } broken;
    fw::register_observer(broken);
    tcase(master(), "a");
    prepare();
    try {
        fw::run();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        // The observer's message has already gone out through the exception event; the setup_error
        // itself carries no text.
        EXPECT_STREQ(e.what(), "");
    }
    // Every observer was told of the start; the tree did not run; the root is reported aborted.
    EXPECT_EQ(journal, (std::vector<std::string>{"exception", "aborted Master Test Suite", "test_start 1",
                                                 "test_finish"}));
}

// Only test code is guarded: an observer that throws from a unit notification
// ends the tree, but the run still makes its report and announces its finish
// (so that the loggers complete their documents) before the exception goes on.
TEST_F(ExecutionTest, AnExceptionEscapingTheTreeStillEndsTheRunProperly) {
    struct failing_unit_start : ut::test_observer {
        void test_unit_start(test_unit const& tu) override {
            // The master suite and "a" must start normally, so that the exception strikes a tree
            // that is partly done.
            if (tu.name == "b") throw std::runtime_error("observer broke");
        }
        int priority() override { return 5; }
    } broken;
    fw::register_observer(broken);
    tcase(master(), "a");
    tcase(master(), "b");
    prepare();
    try {
        fw::run();
        FAIL() << "no error";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "observer broke");
    }
    // "start b" is absent because the throwing observer is served before the recorder. Neither b
    // nor the master suite gets a finish event, yet test_finish still closes the run.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_start 2", "start Master Test Suite", "start a", "body a",
                                                 "finish a", "test_finish"}));
    EXPECT_FALSE(report.str().empty());
    EXPECT_FALSE(fw::test_in_progress());
    fw::deregister_observer(broken);
}

// Constructing a global_fixture registers it with the framework, so an instance takes part in the
// next run without being added anywhere.
struct ordered_global_fixture : ut::global_fixture {
    void setup() override { journal->push_back("setup " + tag); }
    void teardown() override { journal->push_back("teardown " + tag); }
    // Filled in after construction, because the array below default-constructs its elements. It
    // must be set before a run, since setup() dereferences it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
};

TEST_F(ExecutionTest, GlobalFixturesWrapTheRunByDescendingAddress) {
    // Elements of an array have a defined address order, gf[0] below gf[1]; two separate locals
    // would not.
    ordered_global_fixture gf[2];
    gf[0].journal = gf[1].journal = &journal;
    gf[0].tag = "low";
    gf[1].tag = "high";
    master().fixtures.push_back(std::make_shared<journal_fixture>(journal, "own"));
    tcase(master(), "a");
    prepare();

    fw::run();
    // Set-up goes from the higher address to the lower and then to the master suite's own fixture;
    // teardown is the exact reverse. The global fixtures thus enclose the suite's own.
    EXPECT_EQ(journal, (std::vector<std::string>{"test_start 1", "start Master Test Suite", "setup high",
                                                 "setup low", "setup own", "start a", "body a", "finish a",
                                                 "teardown own", "teardown low", "teardown high",
                                                 "finish Master Test Suite", "test_finish"}));
    EXPECT_EQ(master().fixtures.size(), 1u);  // the handles were removed again
    gf[0].unregister_from_framework();
    gf[1].unregister_from_framework();
}

// ---------------------------------------------------------------- executing units

TEST_F(ExecutionTest, DisabledUnitsProduceNoNotification) {
    test_case* off = tcase(master(), "off");
    tcase(master(), "on");
    off->default_status = test_unit::status_disabled;
    prepare();
    journal.clear();
    // execute_test_tree() runs a unit without the surrounding run protocol, so no test_start or
    // test_finish could appear here. A disabled unit counts as a success, not as an error.
    EXPECT_EQ(st().execute_test_tree(off->id), ut::outcome_ok);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ExecutionTest, AFailedSetupSkipsTheBodyButEveryTeardownRuns) {
    struct elapsed_probe : ut::test_observer {
        void test_unit_finish(test_unit const&, std::uint64_t e) override { elapsed = e; }
        // Starts at a value other than 0, so that the 0 checked below can only come from the
        // notification.
        std::uint64_t elapsed = 99;
    } probe;
    fw::register_observer(probe);

    test_case* c = tcase(master(), "c");
    c->fixtures.push_back(std::make_shared<journal_fixture>(journal, "f1"));
    c->fixtures.push_back(std::make_shared<journal_fixture>(journal, "f2", true));
    c->fixtures.push_back(std::make_shared<journal_fixture>(journal, "f3"));
    prepare();

    EXPECT_EQ(st().execute_test_tree(c->id), ut::outcome_unexpected_exception);
    // f3 is never set up because f2 failed before it, but it is torn down all the same, in reverse
    // order. A fixture's teardown() must therefore cope with a setup() that did not run.
    EXPECT_EQ(journal, (std::vector<std::string>{"start c", "setup f1", "setup f2", "exception", "aborted c",
                                                 "teardown f3", "teardown f2", "teardown f1", "finish c"}));
    // The body never ran, so no time is charged to the case.
    EXPECT_EQ(probe.elapsed, 0u);
}

TEST_F(ExecutionTest, SuiteFixturesRunWithTheSuiteAsCurrentUnit) {
    test_suite* s = suite(master(), "s");
    tcase(*s, "a");
    std::vector<test_unit_id> current;
    bool case_lookup_failed = false;
    struct probe_fixture : ut::test_unit_fixture {
        std::function<void()> on_setup;
        void setup() override { on_setup(); }
        void teardown() override {}
    };
    auto f = std::make_shared<probe_fixture>();
    f->on_setup = [&] {
        // Despite its name this gives the id of whichever unit is current, here the suite.
        // current_test_case() does check the type and throws for a suite.
        current.push_back(fw::current_test_case_id());
        try {
            fw::current_test_case();
        } catch (fw::internal_error const&) {
            case_lookup_failed = true;
        }
    };
    s->fixtures.push_back(f);
    prepare();
    fw::run();
    EXPECT_EQ(current, std::vector<test_unit_id>{s->id});
    EXPECT_TRUE(case_lookup_failed);
    EXPECT_EQ(fw::current_test_case_id(), ut::invalid_test_unit_id);  // restored
}

TEST_F(ExecutionTest, AFatalErrorAbortsUpwardsAndSkipsTeardowns) {
    test_suite* s = suite(master(), "s");
    s->fixtures.push_back(std::make_shared<journal_fixture>(journal, "suite"));
    tcase(*s, "boom", [] {
        throw vexil::execution_exception(vexil::execution_exception::user_fatal_error, "fatal",
                                         vexil::execution_exception::location());
    });
    tcase(*s, "never");
    tcase(master(), "after");
    prepare();

    EXPECT_EQ(st().execute_test_tree(master().id), ut::outcome_fatal_error);
    // The fatal error climbs level by level: s/boom, s and the master suite each send test_aborted
    // before their finish. The siblings "never" and "after" are not even started, and there is no
    // "teardown suite" entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"start Master Test Suite", "start s", "setup suite", "start s/boom",
                                                 "body boom", "exception", "aborted s/boom", "test_aborted",
                                                 "finish s/boom", "test_aborted", "finish s", "test_aborted",
                                                 "finish Master Test Suite"}));
}

TEST_F(ExecutionTest, FailedPreconditionsSkipTheUnitWithoutHurtingItsParent) {
    test_suite* s = suite(master(), "s");
    test_case* bad = tcase(*s, "bad", [] { throw std::runtime_error("x"); });
    test_case* dep = tcase(*s, "dep");
    test_case* pre = tcase(*s, "pre");
    // Gives dep rank 2, so bad has already run and failed when the dependency is examined.
    dep->depends_on(bad);
    pre->add_precondition([](test_unit_id) -> vexil::test_tools::assertion_result { return false; });
    prepare();

    EXPECT_EQ(st().execute_test_tree(s->id), ut::outcome_unexpected_exception);  // from bad alone
    auto const skipped = only("skipped");
    // dep ranks after bad, so pre (rank 1) is reached first.
    EXPECT_EQ(skipped, (std::vector<std::string>{"skipped s/pre: precondition failed",
                                                 "skipped s/dep: dependency test case \"s/bad\" has failed"}));

    journal.clear();
    // Run on its own, a skipped unit gives an ok outcome and sends a single event, with neither
    // start nor finish. That is why pre did not affect the result of its suite above.
    EXPECT_EQ(st().execute_test_tree(pre->id), ut::outcome_ok);
    EXPECT_EQ(journal, std::vector<std::string>{"skipped s/pre: precondition failed"});
}

TEST_F(ExecutionTest, ContextFramesAreEmptiedAfterEveryBodyAndCountFromZero) {
    std::vector<int> ids;
    // Leaves both frames behind on purpose; the sticky one would survive an ordinary clearing of
    // the non-sticky frames.
    auto body = [&ids] {
        ids.push_back(fw::add_context(vexil::lazy_ostream::instance() << "sticky", true));
        ids.push_back(fw::add_context(vexil::lazy_ostream::instance() << "plain", false));
    };
    tcase(master(), "a", body);
    tcase(master(), "b", body);
    prepare();
    fw::run();
    // The second body gets 0 and 1 again, so the id counter is reset between cases along with the
    // frames.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_TRUE(fw::get_context().is_empty());
}

// ---------------------------------------------------------------- time budgets

TEST_F(ExecutionTest, BudgetsAreTheSmallerOfTheUnitLimitAndWhatIsLeft) {
    std::map<std::string, std::uint64_t> budget;
    // Makes a body that stores the timeout the monitor holds while that very case is running. The
    // map is captured by reference and must outlive the runs.
    auto probe = [&budget](char const* n) {
        return [&budget, n] { budget[n] = ut::unit_test_monitor_t::instance().p_timeout; };
    };
    test_suite* s = suite(master(), "s");
    test_case* longer = tcase(*s, "longer", probe("longer"));
    test_case* shorter = tcase(*s, "shorter", probe("shorter"));
    test_case* huge = tcase(master(), "huge", probe("huge"));
    test_case* none = tcase(master(), "none", probe("none"));
    // Unit limits are in whole seconds while the budgets passed to execute_test_tree() are in
    // microseconds: a timeout of 1 shows up as 1000000.
    longer->timeout = 10;
    shorter->timeout = 1;
    huge->timeout = 5000;
    prepare();

    std::uint64_t const four_seconds = 4000000;
    st().execute_test_tree(s->id, four_seconds);
    EXPECT_LE(budget["longer"], four_seconds);
    // The limit of 10 seconds exceeds the 4 seconds given to the suite, so the case gets what is
    // left of those. The time already spent is unknown, hence a range from 3.5 to 4 seconds.
    EXPECT_GT(budget["longer"], four_seconds - 500000);
    EXPECT_EQ(budget["shorter"], 1000000u);

    st().execute_test_tree(huge->id);
    // 5000 seconds are 5000000000 microseconds, more than 32 bits can hold, so the conversion must
    // be done in 64 bits.
    EXPECT_EQ(budget["huge"], 5000000000u);
    st().execute_test_tree(none->id);
    // Zero means no limit and not an empty budget. It is therefore not simply the smaller number:
    // with 1234 given and no limit of its own, the case below gets 1234.
    EXPECT_EQ(budget["none"], 0u);
    st().execute_test_tree(none->id, 1234);
    EXPECT_EQ(budget["none"], 1234u);
}

TEST_F(ExecutionTest, AnExceededSuiteBudgetSkipsTheRemainingChildren) {
    test_suite* s = suite(master(), "s");
    tcase(*s, "slow", [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    tcase(*s, "next");
    test_suite* inner = suite(*s, "inner");
    tcase(*inner, "deep");
    prepare();

    // 50 ms for the whole suite: the first child uses them up. (Enough for the
    // first child to start on a loaded machine under sanitizers.)
    EXPECT_EQ(st().execute_test_tree(s->id, 50000), ut::outcome_timeout);
    // The slow case runs to its end and has no timeout event of its own; the suite notices the
    // overrun afterwards and reports it once. The inner suite is skipped as a whole, so "deep" is
    // never mentioned.
    EXPECT_EQ(journal, (std::vector<std::string>{"start s", "start s/slow", "body slow", "finish s/slow",
                                                 "timed_out s",
                                                 "skipped s/next: timeout for the test unit is exceeded",
                                                 "skipped s/inner: timeout for the test unit is exceeded",
                                                 "finish s"}));

    journal.clear();
    // This value marks a budget that is already used up. The suite is skipped before it starts,
    // but unlike a failed precondition the outcome is a timeout.
    EXPECT_EQ(st().execute_test_tree(s->id, ut::timeout_exceeded), ut::outcome_timeout);
    EXPECT_EQ(journal, std::vector<std::string>{"skipped s: timeout for the test unit is exceeded"});
}

// ---------------------------------------------------------------- shuffling

std::vector<std::string> reference_shuffle(std::vector<std::string> v, unsigned seed) {
    // Computes the expected order with the same srand/rand sequence as the run, so the test does
    // not depend on how a platform implements rand().
    std::srand(seed);
    // Writing i + 1 < size keeps an empty vector out of the loop, where size - 1 would wrap
    // around. For eight names there are seven swaps, the first choosing among 8 and the last among
    // 2.
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        std::size_t const j = static_cast<std::size_t>(std::rand()) % (v.size() - i);
        std::swap(v[i], v[i + j]);
    }
    return v;
}

TEST_F(ExecutionTest, ShufflingIsReproducibleForASeedAndKeepsRanks) {
    std::vector<std::string> declared;
    std::vector<test_case*> cases;
    for (char const* n : {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}) {
        cases.push_back(tcase(master(), n));
        declared.push_back(std::string("body ") + n);
    }
    test_case* last = tcase(master(), "last");
    // Puts "last" alone in rank 2. Shuffling works within a rank, so it must stay at the end
    // whatever the seed.
    last->depends_on(cases[0]);
    prepare();

    fw::run();
    std::vector<std::string> expected = declared;
    expected.push_back("body last");
    EXPECT_EQ(only("body"), expected);  // no seed: declaration order within a rank

    ut::runtime_config::argument_store().set<std::uint32_t>(ut::runtime_config::vxrt_random_seed, 7);
    log_capture log;
    journal.clear();
    fw::run();
    std::vector<std::string> const first = only("body");
    // Just the eight cases of rank 1 are shuffled here. This matches the run only as long as it
    // draws no random number between seeding and ordering that group.
    expected = reference_shuffle(declared, 7);
    expected.push_back("body last");
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(contains(log.str(), "Test cases order is shuffled using seed: 7")) << log.str();

    journal.clear();
    // The first seeded run and reference_shuffle() have both moved the global generator on, so the
    // same order again shows that the run seeds it anew.
    fw::run();
    EXPECT_EQ(only("body"), first);
}

TEST_F(ExecutionTest, SeedOneIsReplacedByATimeDerivedSeed) {
    tcase(master(), "a");
    tcase(master(), "b");
    prepare();
    ut::runtime_config::argument_store().set<std::uint32_t>(ut::runtime_config::vxrt_random_seed, 1);
    log_capture log;
    fw::run();
    std::string const text = log.str();
    EXPECT_TRUE(contains(text, "Test cases order is shuffled using seed: ")) << text;
    // The newline in the pattern matters: without it, a derived seed that merely begins with 1,
    // such as 17, would fail the check.
    EXPECT_FALSE(contains(text, "Test cases order is shuffled using seed: 1\n")) << text;
}

}  // namespace
