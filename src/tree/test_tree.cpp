// Test units, the links between them and walks over the tree.
#include "execution_monitor/monitor_configuration.hpp"

#include <vexil/test/decorator.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/test_tree.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {

namespace {

// Preconditions are test code, but they run outside the test-case monitor: an
// exception or a fatal signal there would end the whole run without a report.
// So each one runs guarded, with the same signal settings as other test code
// and no time limit; whatever interrupts it fails the precondition, described
// the way the execution monitor describes it. Observers are not told: the
// unit is skipped, not failed.
test_tools::assertion_result call_precondition(test_unit::precondition_t const& pc, test_unit_id id) {
    static execution_monitor guard;  // one alternate stack for every call
    ut_detail::configure_monitor(guard, 0, ut_detail::missing_parameter::takes_default);

    test_tools::assertion_result result(false);
    try {
        guard.vexecute([&] { result = pc(id); });
    } catch (execution_exception const& ex) {
        test_tools::assertion_result failed(false);
        failed.message() << ex.what();
        return failed;
    }
    // Ended silently (an aborting assertion inside the precondition): it did not hold.
    return result;
}

// The type check comes first because the static_cast is valid only for a suite; the dynamic_cast
// then tells the master suite from ordinary ones.
bool is_master_suite(test_unit const& tu) {
    return tu.type == unit_type_suite &&
           dynamic_cast<master_test_suite_t const*>(static_cast<test_suite const*>(&tu)) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- test_unit

test_unit::test_unit(const_string tu_name, const_string fn, std::uint64_t ln, test_unit_type t)
    : type(t),
      type_name(t == unit_type_case ? "case" : "suite"),
      file_name(fn),
      line_num(ln),
      id(invalid_test_unit_id),
      parent_id(invalid_test_unit_id),
      name(tu_name.str()),
      timeout(0),
      expected_failures(0),
      default_status(status_inherit),
      effective_status(status_invalid),
      sibling_rank(0) {}

// The root of the tree: it has no parent to inherit a status from, so it starts enabled instead of
// status_inherit.
test_unit::test_unit(const_string module_name)
    : type(unit_type_suite),
      type_name("module"),
      file_name(),
      line_num(0),
      id(invalid_test_unit_id),
      parent_id(invalid_test_unit_id),
      name(module_name.str()),
      timeout(0),
      expected_failures(0),
      default_status(status_enabled),
      effective_status(status_invalid),
      sibling_rank(0) {}

// The derived part is already destroyed here, so deregistration can rely on the members of
// test_unit alone.
test_unit::~test_unit() { framework::deregister_test_unit(this); }

// Keeps the id, not the pointer, so tu must be non-null and already registered.
void test_unit::depends_on(test_unit* tu) {
    if (is_master_suite(*this)) throw framework::setup_error("Can't add dependency to the master test suite");
    dependencies.push_back(tu->id);
}

void test_unit::add_precondition(precondition_t const& pc) { preconditions.push_back(pc); }

// Checks dependencies first, then preconditions, each in the order added, and returns at the first
// that does not hold; later predicates are then not called.
test_tools::assertion_result test_unit::check_preconditions() const {
    for (test_unit_id dep_id : dependencies) {
        test_unit const& dep = framework::get(dep_id, unit_type_any);
        char const* ending = nullptr;
        if (!dep.is_enabled()) {
            ending = " is disabled";
        } else {
            // Reads recorded results, so the dependency has to run before this unit. A suite that
            // passed still blocks the unit if any test case in it was skipped.
            test_results const& rec = results_collector_t::instance().results(dep_id);
            if (!rec.passed())
                ending = rec.skipped() ? " was skipped" : " has failed";
            else if (rec.test_cases_skipped != 0)
                ending = " has skipped test cases";
        }
        if (ending) {
            test_tools::assertion_result res(false);
            res.message() << "dependency test " << dep.type_name << ' ' << '"' << dep.full_name() << '"' << ending;
            return res;
        }
    }

    for (precondition_t const& pc : preconditions) {
        test_tools::assertion_result pres = call_precondition(pc, id);
        if (!pres) {
            test_tools::assertion_result res(false);
            res.message() << "precondition failed";
            const_string own = pres.message_text();
            if (!own.empty()) res.message() << ": " << own;
            return res;
        }
    }
    return true;
}

// Recurses up to the master suite, whose own name is left out: case c in suite s, directly under
// the master suite, gives "s/c". This is the form of path that decorator::depends_on resolves.
std::string test_unit::full_name() const {
    if (parent_id == invalid_test_unit_id) return name;
    test_suite const& parent = framework::get<test_suite>(parent_id);
    if (is_master_suite(parent)) return name;
    std::string res = parent.full_name();
    res += '/';
    res += name;
    return res;
}

// Adds to the unit and to each ancestor, so that a suite's number includes those of the units
// below it. The walk follows parent_id, so a unit not yet added to a suite changes only itself;
// test_suite::add makes up for that later.
void test_unit::increase_exp_fail(counter_t num) {
    expected_failures += num;
    test_unit_id pid = parent_id;
    while (pid != invalid_test_unit_id) {
        test_unit& parent = framework::get(pid, unit_type_suite);
        parent.expected_failures += num;
        pid = parent.parent_id;
    }
}

void test_unit::add_label(const_string l) { labels.push_back(l.str()); }

bool test_unit::has_label(const_string l) const {
    return std::any_of(labels.begin(), labels.end(), [l](std::string const& s) { return l == s; });
}

// ---------------------------------------------------------------- test_case

test_case::test_case(const_string tc_name, ut_detail::callback<void()> const& f)
    : test_unit(tc_name, "", 0, unit_type_case), test_func(f) {
    // Registration hands out this, so it waits for the constructor body, when the base and
    // test_func are initialised.
    framework::register_test_unit(this);
}

test_case::test_case(const_string tc_name, const_string fn, std::uint64_t ln, ut_detail::callback<void()> const& f)
    : test_unit(tc_name, fn, ln, unit_type_case), test_func(f) {
    framework::register_test_unit(this);
}

// ---------------------------------------------------------------- test_suite

test_suite::test_suite(const_string ts_name, const_string fn, std::uint64_t ln)
    : test_unit(ts_name, fn, ln, unit_type_suite) {
    // The name has to be final before registration. It is cleaned here because the base
    // constructor stores it as given.
    name = ut_detail::normalize_test_case_name(ts_name);
    framework::register_test_unit(this);
}

test_suite::test_suite(const_string module_name) : test_unit(module_name) { framework::register_test_unit(this); }

test_suite::~test_suite() = default;

// The unit must be registered, since its id is what the suite keeps. parent_id is set before the
// counts are raised, because increase_exp_fail climbs through it.
void test_suite::add(test_unit* tu, counter_t exp_fail, std::uint32_t tu_timeout) {
    tu->timeout = tu_timeout;
    children.push_back(tu->id);
    tu->parent_id = id;

    // Failures the unit expected before it had a parent are added from this suite upwards, not to
    // the unit again. With 2 already expected and exp_fail 1, the suite gains 2, then the unit
    // goes to 3 and the suite gains 1 more: 3 for both.
    counter_t const already_expected = tu->expected_failures;
    if (already_expected != 0) increase_exp_fail(already_expected);
    if (exp_fail != 0) tu->increase_exp_fail(exp_fail);
}

void test_suite::add(test_unit_generator const& gen, std::uint32_t tu_timeout) {
    while (test_unit* tu = gen.next()) add(tu, 0, tu_timeout);
}

// Every generated unit gets the same decorators, so the reset waits until the generator is
// exhausted.
void test_suite::add(test_unit_generator const& gen, decorator::collector_t& decorators) {
    while (test_unit* tu = gen.next()) {
        decorators.store_in(*tu);
        add(tu, 0, 0);
    }
    decorators.reset();
}

// Nothing is generated yet. The decorators are copied beside the generator and the collector is
// emptied at once, so that they do not leak into the next declaration; generate() joins the two
// later.
void test_suite::add(std::shared_ptr<test_unit_generator> gen_ptr, decorator::collector_t& decorators) {
    generators.emplace_back(std::move(gen_ptr), decorators.get_lazy_decorators());
    decorators.reset();
}

// Unlinks the id from the child list only; the unit itself is not destroyed. An id that is not a
// child is ignored.
void test_suite::remove(test_unit_id tu_id) {
    auto it = std::find(children.begin(), children.end(), tu_id);
    if (it != children.end()) children.erase(it);
}

// Looks at direct children only and returns the first exact match. Suite names are stored
// normalized, so a suite declared as "a/b" is found as "a_b".
test_unit_id test_suite::get(const_string tu_name) const {
    for (test_unit_id child : children) {
        if (tu_name == framework::get(child, unit_type_any).name) return child;
    }
    return invalid_test_unit_id;
}

// Drains the generators in the order they were added, putting the stored decorators after any the
// unit already has. Clearing the list at the end makes a second call add nothing.
void test_suite::generate() {
    for (auto& entry : generators) {
        while (test_unit* tu = entry.first->next()) {
            tu->decorators.insert(tu->decorators.end(), entry.second.begin(), entry.second.end());
            add(tu, 0, 0);
        }
    }
    generators.clear();
}

void test_suite::check_for_duplicate_test_cases() {
    // Names are compared through their hashes, sorted with the positions; only
    // names of equal hash are compared as text. No name is copied. The unit
    // reported is the first child whose name an earlier child has.
    std::size_t const n = children.size();
    // These views point into the units' own names, so no unit may be renamed or destroyed while
    // they are in use.
    std::vector<std::string_view> names;
    std::vector<std::pair<std::size_t, std::size_t>> keyed;
    names.reserve(n);
    keyed.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        names.emplace_back(framework::get(children[i], unit_type_any).name);
        keyed.emplace_back(std::hash<std::string_view>()(names.back()), i);
    }
    // Pairs compare by hash first and position second, which puts equal hashes side by side with
    // their positions ascending.
    std::sort(keyed.begin(), keyed.end());

    // n is no valid position and stands for no repeat found.
    std::size_t first_repeat = n;
    // Each pass handles one run [a, b) of equal hashes. Runs come in hash order, not child order,
    // hence the minimum: children x, y, x, y repeat at 2 and 3, and 2 is reported whichever run
    // comes first.
    for (std::size_t a = 0; a < n;) {
        std::size_t b = a + 1;
        while (b < n && keyed[b].first == keyed[a].first) ++b;
        // Within a run the positions ascend: a later one equal to an earlier one repeats it.
        for (std::size_t k = a + 1; k < b; ++k)
            for (std::size_t j = a; j < k; ++j)
                if (names[keyed[j].second] == names[keyed[k].second]) {
                    first_repeat = std::min(first_repeat, keyed[k].second);
                    break;
                }
        a = b;
    }
    if (first_repeat == n) return;

    std::string msg = "test unit with name '" + std::string(names[first_repeat]) +
                      "' registered multiple times in the test suite '" + name + "'";
    throw framework::setup_error(msg);
}

// ---------------------------------------------------------------- master suite

master_test_suite_t::master_test_suite_t() : test_suite(const_string("Master Test Suite")), argc(0), argv(nullptr) {}

master_test_suite_t::~master_test_suite_t() = default;

// ---------------------------------------------------------------- walks

void test_case_counter::visit(test_case const& tc) {
    // Checked here as well, so a walk that ignores status still counts enabled cases only.
    if (tc.is_enabled()) ++count;
}

// Returning false keeps the walk out of a disabled suite, so nothing below it is counted.
bool test_case_counter::test_suite_start(test_suite const& ts) { return ts.is_enabled(); }

void traverse_test_tree(test_case const& tc, test_tree_visitor& v, bool ignore_status) {
    if (ignore_status || tc.is_enabled()) v.visit(tc);
}

// test_suite_finish is called only for a suite whose test_suite_start returned true, so a visitor
// can pair the two.
void traverse_test_tree(test_suite const& ts, test_tree_visitor& v, bool ignore_status) {
    if (!ignore_status && !ts.is_enabled()) return;
    if (!v.test_suite_start(ts)) return;

    // The visitor may remove the child being visited; its successor then moves
    // into place and must not be skipped. Children added meanwhile are not visited.
    std::size_t n = ts.children.size();
    // An index, not an iterator, because the visitor may change the vector. If child 1 of 3
    // removes itself, the size drops to 2, n becomes 2 and i stays 1, where the former third child
    // now is.
    std::size_t i = 0;
    while (i < n) {
        traverse_test_tree(ts.children[i], v, ignore_status);
        if (ts.children.size() < n)
            n = ts.children.size();
        else
            ++i;
    }
    v.test_suite_finish(ts);
}

// The kind is read from the id itself, so the unit can be fetched with its exact type.
void traverse_test_tree(test_unit_id id, test_tree_visitor& v, bool ignore_status) {
    if (test_id_2_unit_type(id) == unit_type_case)
        traverse_test_tree(framework::get<test_case>(id), v, ignore_status);
    else
        traverse_test_tree(framework::get<test_suite>(id), v, ignore_status);
}

// ---------------------------------------------------------------- names

namespace ut_detail {

// Drops one leading '&', then the outer spaces, then replaces the filter characters. "& ns::f "
// becomes " ns::f ", "ns::f" and finally "ns__f". Inner spaces stay, and a name of spaces alone
// becomes empty.
std::string normalize_test_case_name(const_string tu_name) {
    std::string norm(tu_name.begin(), tu_name.end());
    if (!tu_name.empty() && tu_name[0] == '&') norm.erase(0, 1);

    std::size_t const first = norm.find_first_not_of(' ');
    if (first == std::string::npos) {
        norm.clear();
    } else {
        norm.erase(0, first);
        // A non-space character is known to exist here, so the search cannot fail.
        norm.erase(norm.find_last_not_of(' ') + 1);
    }

    // These characters have a meaning in run filters.
    for (char& c : norm) {
        // '/' also separates the names in full_name() and in dependency paths, so a suite name
        // containing it could not be resolved.
        switch (c) {
            case ':':
            case '*':
            case '@':
            case '+':
            case '!':
            case '/':
                c = '_';
                break;
            default:
                break;
        }
    }
    return norm;
}

}  // namespace ut_detail

}  // namespace unit_test
}  // namespace vexil
