// The framework state: observers, context frames, the automatic-suite stack,
// initialization, end of set-up and shutdown.
#include "spine_support.hpp"

#include <vexil/test/auto_registration.hpp>
#include <vexil/test/decorator.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/test_framework_init_observer.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace spine;
using vexil::unit_test::test_case;
using vexil::unit_test::test_suite;
using vexil::unit_test::test_unit;

namespace {

void nothing() {}

// Unlike the fixture for running the tree, this one attaches no observers; a test registers the
// recorders it needs and points them at the journal.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_framework();
        default_parameters();
    }
    void TearDown() override { fresh_framework(); }

    std::vector<std::string> journal;
};

// ---------------------------------------------------------------- observers

TEST_F(FrameworkTest, ObserversAreNotifiedByPriorityThenAddress) {
    // An array gives the two recorders of equal priority a defined address order, which is what
    // breaks the tie. Negative priorities are ordinary values and come first.
    recorder pair[2] = {recorder(journal, 5, "5-low-address"), recorder(journal, 5, "5-high-address")};
    recorder p3(journal, 3, "3"), p1(journal, 1, "1"), p2(journal, 2, "2"), neg(journal, -4, "-4");
    // Registration order must not matter; registering twice leaves one entry.
    for (recorder* r : {&pair[1], &p3, &p1, &pair[0], &p2, &neg, &p3}) fw::register_observer(*r);

    fw::test_aborted();
    EXPECT_EQ(journal, (std::vector<std::string>{"-4: test_aborted", "1: test_aborted", "2: test_aborted",
                                                 "3: test_aborted", "5-low-address: test_aborted",
                                                 "5-high-address: test_aborted"}));

    journal.clear();
    fw::deregister_observer(p3);
    fw::deregister_observer(p3);  // absent: nothing happens
    // The recorder prints the numeric value of the enumerator, so the entries below read
    // "assertion 2" for a warning.
    fw::assertion_result(ut::assertion_warned);
    EXPECT_EQ(journal, (std::vector<std::string>{"-4: assertion 2", "1: assertion 2", "2: assertion 2",
                                                 "5-low-address: assertion 2", "5-high-address: assertion 2"}));
}

TEST_F(FrameworkTest, EventForwardersReachEveryObserver) {
    recorder a(journal, 1, "a"), b(journal, 2, "b");
    fw::register_observer(b);
    fw::register_observer(a);
    // The case is never added to a suite: a forwarder passes on the unit it is given and does not
    // look for it in the tree.
    test_case c("c", &nothing);
    fw::test_unit_aborted(c);
    vexil::execution_exception const ex(vexil::execution_exception::user_error, "x",
                                        vexil::execution_exception::location());
    fw::exception_caught(ex);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a: aborted c", "b: aborted c", "a: exception", "b: exception"}));
}

TEST_F(FrameworkTest, AfterShutdownNoObserverHearsAnything) {
    recorder a(journal, 1, "a");
    fw::register_observer(a);

    struct counting_fixture : ut::global_fixture {
        void setup() override {}
        void teardown() override {}
    };
    auto fixture = std::make_unique<counting_fixture>();
    // The base class constructor did the registering; nothing else has touched the set.
    EXPECT_EQ(st().global_fixtures.size(), 1u);

    fw::shutdown();
    EXPECT_TRUE(st().observers.empty());
    EXPECT_TRUE(st().global_fixtures.empty());
    fw::assertion_result(ut::assertion_failed);
    EXPECT_TRUE(journal.empty());

    // The fixture knows it is no longer registered: destroying it leaves the set alone.
    ut::global_fixture* const planted = fixture.get();
    // Put back by hand as bait: if the destructor still tried to unregister the fixture, it would
    // remove this entry and the count below would be 0.
    st().global_fixtures.insert(planted);
    fixture.reset();
    EXPECT_EQ(st().global_fixtures.count(planted), 1u);
    // The entry now points to a destroyed object and must go before anything walks the set.
    st().global_fixtures.clear();
}

// ---------------------------------------------------------------- context frames

TEST_F(FrameworkTest, ContextFrames) {
    int const value = 42;
    // The flag makes the frame sticky, which decides whether it survives clear_context(-1) below.
    // The value is streamed into the text, so the frame reads "A=42".
    int const a = fw::add_context(vexil::lazy_ostream::instance() << "A=" << value, true);
    int const b = fw::add_context(vexil::lazy_ostream::instance() << "B", false);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    fw::context_generator const all = fw::get_context();
    EXPECT_FALSE(all.is_empty());
    EXPECT_EQ(all.next(), "A=42");
    EXPECT_EQ(all.next(), "B");
    // A generator that has run out returns an empty string, which is how a caller knows where to
    // stop.
    EXPECT_TRUE(all.next().empty());

    fw::clear_context(-1);  // the non-sticky frames go
    fw::context_generator const sticky = fw::get_context();
    EXPECT_EQ(sticky.next(), "A=42");
    EXPECT_TRUE(sticky.next().empty());

    fw::clear_context(7);  // no such frame
    EXPECT_FALSE(fw::get_context().is_empty());
    fw::clear_context(a);  // by id, sticky or not
    EXPECT_TRUE(fw::get_context().is_empty());
    EXPECT_TRUE(fw::get_context().next().empty());

    // Clearing frames does not reset the counter: 0 and 1 were used, so the next id is 2. An id
    // kept from a removed frame thus cannot hit a newer one.
    EXPECT_EQ(fw::add_context(vexil::lazy_ostream::instance() << "C", false), 2);  // ids keep counting
}

TEST_F(FrameworkTest, ClearingByIdRemovesOnlyTheFirstMatchingFrame) {
    fw::add_context(vexil::lazy_ostream::instance() << "x", false);
    int const y = fw::add_context(vexil::lazy_ostream::instance() << "y", false);
    fw::add_context(vexil::lazy_ostream::instance() << "z", true);
    // x is not sticky either and still survives, so clearing by id does not fall back to dropping
    // the non-sticky frames. The neighbours keep their order.
    fw::clear_context(y);
    fw::context_generator const g = fw::get_context();
    EXPECT_EQ(g.next(), "x");
    EXPECT_EQ(g.next(), "z");
    EXPECT_TRUE(g.next().empty());
}

// ---------------------------------------------------------------- registry

TEST_F(FrameworkTest, AutomaticSuiteStackStartsWithTheMasterSuiteAndKeepsIt) {
    EXPECT_EQ(&fw::current_auto_test_suite(), &fw::master_test_suite());
    EXPECT_EQ(fw::master_test_suite().id, 1u);  // created by the first request

    // These suites live on the stack of this test, so they have to be popped again before it ends;
    // the calls with false below do that.
    test_suite outer("outer", "f", 1);
    test_suite inner("inner", "f", 2);
    // Passing a suite pushes it and returns the new top. With a null pointer, true merely reads
    // the top, while false pops first and returns what is then uppermost.
    EXPECT_EQ(&fw::current_auto_test_suite(&outer), &outer);
    EXPECT_EQ(&fw::current_auto_test_suite(&inner), &inner);
    EXPECT_EQ(&fw::current_auto_test_suite(nullptr, true), &inner);
    EXPECT_EQ(&fw::current_auto_test_suite(nullptr, false), &outer);
    EXPECT_EQ(&fw::current_auto_test_suite(nullptr, false), &fw::master_test_suite());
    // More closings than openings leave the master suite in place.
    EXPECT_EQ(&fw::current_auto_test_suite(nullptr, false), &fw::master_test_suite());
    EXPECT_EQ(st().auto_test_suites.size(), 1u);
}

TEST_F(FrameworkTest, CurrentUnitAccessors) {
    // Neither unit is attached to a tree. Constructing a unit is enough to register it under an
    // id, which is what the lookups below rely on.
    auto* s = new test_suite("s", "f", 1);
    auto* c = new test_case("c", &nothing);
    EXPECT_EQ(fw::current_test_case_id(), ut::invalid_test_unit_id);

    st().current_test_unit_id = c->id;
    EXPECT_EQ(&fw::current_test_case(), c);
    EXPECT_EQ(&fw::current_test_unit(), c);

    st().current_test_unit_id = s->id;
    // The id is returned without a check of the unit's type; the reference accessor below makes
    // that check and throws for a suite.
    EXPECT_EQ(fw::current_test_case_id(), s->id);
    EXPECT_EQ(&fw::current_test_unit(), s);
    try {
        fw::current_test_case();
        FAIL() << "no error";
    } catch (fw::internal_error const& e) {
        EXPECT_STREQ(e.what(), "Invalid test unit type");
    }
}

TEST_F(FrameworkTest, ClearDeletesEveryUnitAndAFreshMasterSuiteFollows) {
    test_suite& m = fw::master_test_suite();
    auto* s = new test_suite("s", "f", 1);
    m.add(s);
    s->add(new test_case("c", &nothing));
    // Leaves s on top of the automatic stack, so clear() has to empty that stack too. Otherwise
    // the last check would get a suite that has been deleted.
    fw::current_auto_test_suite(s);

    fw::clear();
    EXPECT_TRUE(st().test_units.empty());
    test_suite& again = fw::master_test_suite();
    // The new master suite could land at the old address, so the test looks at its contents
    // instead of comparing pointers. From clear() on, m and s must not be used.
    EXPECT_TRUE(again.children.empty());
    EXPECT_EQ(&fw::current_auto_test_suite(), &again);
}

// ---------------------------------------------------------------- end of set-up

// Records the order in which decorators are applied.
class tracing_decorator : public ut::decorator::base {
public:
    tracing_decorator(std::vector<std::string>& trace, std::string tag) : m_trace(trace), m_tag(std::move(tag)) {}
    void apply(test_unit& tu) override { m_trace.push_back(m_tag + "@" + tu.name); }
    // The clone refers to the same trace vector, so a copied decorator reports to the same place
    // as the original.
    ut::decorator::base_ptr clone() const override { return std::make_shared<tracing_decorator>(m_trace, m_tag); }

private:
    std::vector<std::string>& m_trace;
    std::string m_tag;
};

TEST_F(FrameworkTest, FinalizingAppliesDecoratorsSuitesFirstAndSettlesStatuses) {
    std::vector<std::string> trace;
    test_suite& m = fw::master_test_suite();
    auto* s = new test_suite("s", "f", 1);
    m.add(s);
    auto* c = new test_case("c", &nothing);
    s->add(c);
    auto* off = new test_case("off", &nothing);
    m.add(off);

    c->decorators.push_back(std::make_shared<tracing_decorator>(trace, "c1"));
    c->decorators.push_back(std::make_shared<ut::decorator::label>("fast"));
    c->decorators.push_back(std::make_shared<tracing_decorator>(trace, "c2"));
    s->decorators.push_back(std::make_shared<tracing_decorator>(trace, "s"));
    off->decorators.push_back(std::make_shared<ut::decorator::disabled>());

    fw::finalize_setup_phase();
    // The suite's decorator comes first although it was attached after those of the case. Within
    // one unit the order of the list holds, so c1 precedes c2.
    EXPECT_EQ(trace, (std::vector<std::string>{"s@s", "c1@c", "c2@c"}));
    EXPECT_TRUE(c->has_label("fast"));
    EXPECT_EQ(c->decorators.size(), 3u);  // the list is kept
    // No decorator on c or s says anything about their status, yet finalization leaves both with a
    // definite one. The disabled decorator on "off" reaches neither.
    EXPECT_EQ(c->default_status, test_unit::status_enabled);
    EXPECT_EQ(s->default_status, test_unit::status_enabled);
    EXPECT_EQ(off->default_status, test_unit::status_disabled);
    EXPECT_EQ(s->sibling_rank, 1u);
    EXPECT_EQ(s->ranked_children.size(), 1u);
}

class one_case_generator : public ut::test_unit_generator {
public:
    explicit one_case_generator(char const* name) : m_name(name) {}
    // Hands a newly allocated case to the caller once, then returns null to end the expansion.
    // next() is const, so the flag that remembers this has to be mutable.
    test_unit* next() const override {
        if (m_done) return nullptr;
        m_done = true;
        return new test_case(m_name, &nothing);
    }

private:
    char const* m_name;
    mutable bool m_done = false;
};

TEST_F(FrameworkTest, FinalizingExpandsGeneratorsAndRefusesDuplicates) {
    test_suite& m = fw::master_test_suite();
    auto* s = new test_suite("s", "f", 1);
    m.add(s);
    s->add(new test_case("a", &nothing));
    s->generators.emplace_back(std::make_shared<one_case_generator>("g"), test_unit::decor_list{});
    fw::finalize_setup_phase();
    // The declared case "a" and the generated "g" make two children; the generated one can be
    // found by name like any other.
    EXPECT_EQ(s->children.size(), 2u);
    EXPECT_NE(s->get("g"), ut::invalid_test_unit_id);

    // Finalization may be repeated on a changed tree. The first generator has already given out
    // its one case, so the clash that arises is between the new "a" and the declared one.
    s->generators.emplace_back(std::make_shared<one_case_generator>("a"), test_unit::decor_list{});
    try {
        fw::finalize_setup_phase();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "test unit with name 'a' registered multiple times in the test suite 's'");
    }
}

TEST_F(FrameworkTest, DecoratorErrorsLeaveFinalization) {
    test_suite& m = fw::master_test_suite();
    auto* c = new test_case("c", &nothing);
    m.add(c);
    // The path is stored as plain text here and looked up when the decorator is applied, so a
    // wrong path surfaces during finalization and not on this line.
    c->decorators.push_back(std::make_shared<ut::decorator::depends_on>("nowhere/x"));
    try {
        fw::finalize_setup_phase();
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_STREQ(e.what(), "incorrect dependency specification nowhere/x");
    }
}

// ---------------------------------------------------------------- initialization

bool init_fails() { return false; }
// A second way to fail: returning false yields a general message, while the text of an exception
// is carried over into the setup_error.
bool init_throws() { throw std::logic_error("cannot build the tree"); }
bool init_builds() {
    fw::master_test_suite().add(new test_case("made_by_init", &nothing));
    return true;
}

TEST_F(FrameworkTest, InitRegistersTheLibraryObserversAndRunsTheInitFunction) {
    char prog[] = "prog";
    char user[] = "user_arg";
    // The strings are writable arrays because argv is not const, and the list ends with a null
    // pointer as it does for main().
    char* argv[] = {prog, user, nullptr};
    fw::init(&init_builds, 2, argv);

    auto const& obs = st().observers;
    EXPECT_EQ(obs.count(&ut::results_collector_t::instance()), 1u);
    EXPECT_EQ(obs.count(&ut::unit_test_log_t::instance()), 1u);
    EXPECT_EQ(obs.count(&ut::framework_init_observer_t::instance()), 1u);
    EXPECT_EQ(obs.size(), 3u);  // no progress monitor without show_progress
    EXPECT_EQ(fw::master_test_suite().argc, 2);
    // The pointer itself is kept, not a copy of the arguments, so the array must live as long as
    // the master suite is asked for it.
    EXPECT_EQ(fw::master_test_suite().argv, argv);
    EXPECT_NE(fw::master_test_suite().get("made_by_init"), ut::invalid_test_unit_id);
    fw::shutdown();
}

TEST_F(FrameworkTest, AFailingInitFunctionIsASetupError) {
    char prog[] = "prog";
    char* argv[] = {prog, nullptr};
    try {
        fw::init(&init_fails, 1, argv);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_TRUE(contains(e.what(), "test module initialization failed")) << e.what();
    }
    try {
        // Called straight after a failed init with no reset in between, so the first failure must
        // not prevent a second attempt from reaching its own init function.
        fw::init(&init_throws, 1, argv);
        FAIL() << "no error";
    } catch (fw::setup_error const& e) {
        EXPECT_TRUE(contains(e.what(), "cannot build the tree")) << e.what();
    }
    fw::shutdown();
}

}  // namespace
