// Units and their results found by id: ids set far beyond the numbered range
// and ids numbered later reach the right unit and record; duplicate child
// names are reported by the first child that repeats one.
#include "spine_support.hpp"

#include <vexil/test/results_collector.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace spine;
using vexil::unit_test::test_case;
using vexil::unit_test::test_suite;
using vexil::unit_test::test_unit_id;

namespace {

// Empty body shared by the cases below, which are registered, looked up or given results by hand
// and never run.
void nothing() {}

class UnitIndex : public ::testing::Test {
protected:
    // Resetting both before and after each test keeps hand-set id counters and leftover units from
    // reaching the next one; the exact unit counts below depend on it.
    void SetUp() override { fresh_framework(); }
    void TearDown() override { fresh_framework(); }
};

TEST_F(UnitIndex, FarAndNearIdsReachTheirOwnUnits) {
    std::vector<test_case*> near;
    for (int i = 0; i < 3; ++i) near.push_back(new test_case("near" + std::to_string(i), &nothing));
    // A new case takes its id from this counter, so setting it just before construction picks the
    // id. Here that leaves a gap of about 100 million after the three near cases.
    st().next_test_case_id = ut::min_test_case_id + 100000000u;
    auto* far = new test_case("far", &nothing);
    st().next_test_case_id = ut::min_test_case_id + 5003;
    auto* beyond = new test_case("beyond", &nothing);
    // Numbered again from where the near ones stopped, up to just below
    // `beyond`, then past it: the numbered range grows over its id.
    st().next_test_case_id = ut::min_test_case_id + 3;
    std::vector<test_case*> more;
    // These take offsets 3 to 5002, stopping one short of `beyond` at 5003, so no id is handed out
    // twice.
    for (int i = 0; i < 5000; ++i) more.push_back(new test_case("more" + std::to_string(i), &nothing));
    st().next_test_case_id = ut::min_test_case_id + 5004;
    more.push_back(new test_case("after", &nothing));

    EXPECT_EQ(&fw::get(far->id, ut::unit_type_case), far);
    EXPECT_EQ(&fw::get(beyond->id, ut::unit_type_case), beyond);
    for (test_case* tc : near) EXPECT_EQ(&fw::get(tc->id, ut::unit_type_case), tc);
    for (test_case* tc : more) EXPECT_EQ(&fw::get(tc->id, ut::unit_type_case), tc);
    // 3 near, `far`, `beyond`, 5000 numbered and `after` make 5006.
    EXPECT_EQ(st().test_units.size(), 5006u);
    // Offset 6000 lies in the gap between `after` at 5004 and `far`, so no unit has it. The next
    // check uses an id that exists but asks for the wrong unit type.
    EXPECT_THROW(fw::get(ut::min_test_case_id + 6000, ut::unit_type_any), fw::internal_error);
    EXPECT_THROW(fw::get(far->id, ut::unit_type_suite), fw::internal_error);

    delete far;
    delete beyond;
    EXPECT_EQ(st().test_units.count(ut::min_test_case_id + 100000000u), 0u);
    EXPECT_EQ(st().test_units.count(ut::min_test_case_id + 5003), 0u);
    EXPECT_EQ(st().test_units.size(), 5004u);
}

TEST_F(UnitIndex, ResultRecordsStayPutWhileOthersAreAdded) {
    auto& rc = ut::results_collector_t::instance();
    rc.test_start(0);
    auto* first = new test_case("first", &nothing);
    rc.test_unit_start(*first);
    // Held by reference across the 5001 later records, so a store that moved its records while
    // growing would fail the address check below.
    ut::test_results const& kept = rc.results(first->id);
    // assertion_result takes no id; the current unit id decides which record is charged.
    st().current_test_unit_id = first->id;
    rc.assertion_result(ut::assertion_failed);

    std::vector<test_case*> others;
    for (int i = 0; i < 5000; ++i) others.push_back(new test_case("o" + std::to_string(i), &nothing));
    st().next_test_case_id = ut::max_test_case_id - 1;
    others.push_back(new test_case("far", &nothing));
    for (test_case* tc : others) {
        rc.test_unit_start(*tc);
        st().current_test_unit_id = tc->id;
        rc.assertion_result(ut::assertion_passed);
    }

    EXPECT_EQ(&rc.results(first->id), &kept);
    EXPECT_EQ(kept.assertions_failed, 1u);
    EXPECT_EQ(kept.assertions_passed, 0u);
    EXPECT_EQ(rc.results(others.back()->id).assertions_passed, 1u);
    EXPECT_EQ(rc.results(others.front()->id).assertions_passed, 1u);
    EXPECT_EQ(rc.results(others.front()->id).assertions_failed, 0u);
    // The current id is shared framework state, so it is cleared before teardown rather than left
    // naming a case from this test.
    st().current_test_unit_id = ut::invalid_test_unit_id;
}

TEST_F(UnitIndex, TheFirstChildRepeatingANameIsReported) {
    struct row {
        std::vector<char const*> names;
        char const* reported;  // null: no duplicate
    };
    // The second occurrence that comes earliest decides the name. In b, a, a, b the third child
    // repeats "a" before the fourth repeats "b"; in x, y, z, y, x the fourth child makes it "y",
    // although "x" was seen first.
    row const rows[] = {
        {{"b", "a", "a", "b"}, "a"},
        {{"x", "y", "z", "y", "x"}, "y"},
        {{"p", "q", "r", "s"}, nullptr},
        {{"same", "same"}, "same"},
    };
    for (row const& r : rows) {
        fresh_framework();
        auto* s = new test_suite("s", "file.cpp", 1);
        fw::master_test_suite().add(s);
        for (char const* n : r.names) s->add(new test_case(n, &nothing));
        if (!r.reported) {
            EXPECT_NO_THROW(s->check_for_duplicate_test_cases());
            continue;
        }
        try {
            s->check_for_duplicate_test_cases();
            // Records a failure without leaving the test, so the remaining rows are still checked.
            ADD_FAILURE() << "no error for " << r.reported;
        } catch (fw::setup_error const& e) {
            EXPECT_EQ(std::string(e.what()), std::string("test unit with name '") + r.reported +
                                                 "' registered multiple times in the test suite 's'");
        }
    }
}

}  // namespace
