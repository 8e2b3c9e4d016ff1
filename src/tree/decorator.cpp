// Decorators: attributes gathered at a declaration and applied at the end of set-up.
#include <vexil/test/decorator.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>

#include <string>

namespace vexil {
namespace unit_test {
namespace decorator {

// ---------------------------------------------------------------- collector_t

collector_t::collector_t() : decorator_lists(1) {}

// Created on the first call and shared by every decorator expression. Whatever its front list
// holds goes to the next registration that takes it, so each registration has to end with reset().
collector_t& collector_t::instance() {
    static collector_t the_collector;
    return the_collector;
}

// Keeps a clone, because d is usually a temporary that dies with the declaration's expression.
// Returning the collector lets further decorators be chained with binary *, and they are stored
// left to right.
collector_t& collector_t::operator*(base const& d) {
    decorator_lists.front().push_back(d.clone());
    return *this;
}

// Copies the pointers and leaves the list as it was: units filled from one list share the
// decorator objects, and the caller decides when to reset().
void collector_t::store_in(test_unit& tu) {
    std::vector<base_ptr> const& current = decorator_lists.front();
    tu.decorators.insert(tu.decorators.end(), current.begin(), current.end());
}

// The constructor makes one list and this never erases the last one, so front() is valid at any
// time.
void collector_t::reset() {
    // A stacked list lives for one registration only; the bottom list is reused.
    if (decorator_lists.size() > 1)
        decorator_lists.erase(decorator_lists.begin());
    else
        decorator_lists.front().clear();
}

void collector_t::stack() { decorator_lists.emplace(decorator_lists.begin()); }

std::vector<base_ptr> collector_t::get_lazy_decorators() const { return decorator_lists.front(); }

// ---------------------------------------------------------------- decorators

collector_t& base::operator*() const { return collector_t::instance() * *this; }

// The new list has to be stacked before this decorator is added, so that it lands there and the
// lists below stay untouched until reset() uncovers them.
collector_t& stack_decorator::operator*() const {
    collector_t& c = collector_t::instance();
    c.stack();
    return c * *this;
}

base_ptr stack_decorator::clone() const { return std::make_shared<stack_decorator>(); }
base_ptr label::clone() const { return std::make_shared<label>(label_text); }
base_ptr expected_failures::clone() const { return std::make_shared<expected_failures>(exp_fail); }
base_ptr timeout::clone() const { return std::make_shared<timeout>(seconds); }
base_ptr description::clone() const { return std::make_shared<description>(text); }
base_ptr depends_on::clone() const { return std::make_shared<depends_on>(dependency_path); }
base_ptr fixture_t::clone() const { return std::make_shared<fixture_t>(fixture); }
base_ptr precondition::clone() const { return std::make_shared<precondition>(predicate); }

void label::apply(test_unit& tu) { tu.add_label(label_text); }

void expected_failures::apply(test_unit& tu) { tu.increase_exp_fail(exp_fail); }

// Overwrites the limit that test_suite::add stored; with several timeouts, the last one applied
// wins.
void timeout::apply(test_unit& tu) { tu.timeout = seconds; }

// Appends with no separator, so "a" followed by "b" reads "ab".
void description::apply(test_unit& tu) { tu.description += text; }

// Walks the path down from the master suite, one name per pass. For "s/a" the first pass finds s
// and leaves "a"; the second finds a and leaves nothing. The units named must already be in the
// tree.
void depends_on::apply(test_unit& tu) {
    test_unit* dep = &framework::master_test_suite();
    const_string rest(dependency_path);

    while (!rest.is_empty()) {
        std::size_t const slash = rest.find(const_string("/"));
        const_string const name = rest.substr(0, slash);
        rest = slash == const_string::npos ? const_string() : rest.substr(slash + 1);
        if (name.is_empty()) continue;

        // Only a suite has children, so a path that continues below a test case ends in the error.
        test_unit_id const child_id =
            dep->type == unit_type_suite ? static_cast<test_suite*>(dep)->get(name) : invalid_test_unit_id;
        if (child_id == invalid_test_unit_id)
            throw framework::setup_error("incorrect dependency specification " + dependency_path);
        dep = &framework::get(child_id, unit_type_any);
    }

    // test_unit::depends_on only guards the depending side; a path naming no unit
    // would otherwise make the unit depend on the run that contains it.
    if (dep == &framework::master_test_suite())
        throw framework::setup_error("Can't add dependency to the master test suite");
    tu.depends_on(dep);
}

// A status other than inherit means one was already set, so a second decorator throws even when
// both conditions agree.
void enable_if_impl::apply_impl(test_unit& tu, bool condition) {
    if (tu.default_status != test_unit::status_inherit)
        throw framework::setup_error("Can't apply multiple enabled/disabled decorators to the same test unit " +
                                     tu.full_name());
    tu.default_status = condition ? test_unit::status_enabled : test_unit::status_disabled;
}

void fixture_t::apply(test_unit& tu) { tu.fixtures.push_back(fixture); }

void precondition::apply(test_unit& tu) { tu.add_precondition(predicate); }

}  // namespace decorator
}  // namespace unit_test
}  // namespace vexil
