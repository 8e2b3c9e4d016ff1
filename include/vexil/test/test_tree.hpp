/*
 * Models the tests of a module as a tree of suites and cases. Units refer to each other by numeric
 * id: a suite lists its children's ids and each unit carries its parent's, while the id's range
 * alone tells a case from a suite. Generators stand for units that are created later, one per call
 * of next(). Code that walks the tree passes a visitor to traverse_test_tree and gathers its
 * result in that visitor.
 */
#ifndef VEXIL_TEST_TEST_TREE_HPP
#define VEXIL_TEST_TEST_TREE_HPP

#include <vexil/test/assertion_result.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {

using counter_t = std::uint64_t;
using test_unit_id = std::uint64_t;

// Lies just above the case range, yet test_id_2_unit_type would call it a case, so compare with
// this value before asking for the type.
constexpr test_unit_id invalid_test_unit_id = 0xFFFFFFFFu;
constexpr test_unit_id max_test_suite_id = 0xFF00u;
// The lowest value with a bit set above the low 16. Suite ids end at 0xFF00 and so never reach
// those bits; moving either limit across 0x10000 would break test_id_2_unit_type.
constexpr test_unit_id min_test_case_id = 0x10000u;
constexpr test_unit_id max_test_case_id = 0xFFFFFFFEu;

// The values are separate bits, so 0x01 | 0x10 gives 0x11 and a type can be tested against a mask
// with &.
enum test_unit_type : std::uint32_t { unit_type_case = 0x01, unit_type_suite = 0x10, unit_type_any = 0x11 };

// The kind of a unit follows from its id alone.
inline test_unit_type test_id_2_unit_type(test_unit_id id) {
    // For 0x10000 the mask leaves 0x10000, a case; for 0xFF00 it leaves 0, a suite.
    return (id & 0xFFFF0000u) != 0 ? unit_type_case : unit_type_suite;
}

namespace decorator {
class base;
class collector_t;
}  // namespace decorator

class test_unit_fixture {
public:
    virtual ~test_unit_fixture() = default;
    virtual void setup() = 0;
    virtual void teardown() = 0;
};
using test_unit_fixture_ptr = std::shared_ptr<test_unit_fixture>;

class test_unit;
class test_case;
class test_suite;

// Common part of cases and suites. It has no virtual functions, so type is what tells the concrete
// class, and a unit must be destroyed through its concrete type, not through a test_unit pointer.
// Copying is disabled, so an id is not duplicated by accident.
class VEXIL_TEST_API test_unit {
public:
    enum run_status : std::uint32_t { status_disabled = 0, status_enabled = 1, status_inherit = 2, status_invalid = 3 };

    using id_list = std::vector<test_unit_id>;
    using precondition_t = ut_detail::callback<test_tools::assertion_result(test_unit_id)>;
    using decor_list = std::vector<std::shared_ptr<decorator::base>>;
    using fixture_list = std::vector<test_unit_fixture_ptr>;

    test_unit(const_string name, const_string file_name, std::uint64_t line_num, test_unit_type t);
    explicit test_unit(const_string module_name);
    ~test_unit();
    test_unit(test_unit const&) = delete;
    test_unit& operator=(test_unit const&) = delete;

    void depends_on(test_unit* tu);
    void add_precondition(precondition_t const& pc);
    test_tools::assertion_result check_preconditions() const;
    std::string full_name() const;
    void increase_exp_fail(counter_t num);
    void add_label(const_string l);
    bool has_label(const_string l) const;
    // Looks at effective_status alone: a change to default_status does not show here by itself,
    // and status_inherit counts as not enabled.
    bool is_enabled() const { return effective_status == status_enabled; }

    test_unit_type const type;
    const_string const type_name;
    const_string const file_name;
    std::uint64_t const line_num;
    test_unit_id id;
    test_unit_id parent_id;
    std::vector<std::string> labels;
    id_list dependencies;
    std::vector<precondition_t> preconditions;
    std::string name;
    std::string description;
    std::uint32_t timeout;
    counter_t expected_failures;
    run_status default_status;
    run_status effective_status;
    counter_t sibling_rank;
    decor_list decorators;
    fixture_list fixtures;
};

class VEXIL_TEST_API test_case : public test_unit {
public:
    static constexpr test_unit_type type_mask = unit_type_case;
    test_case(const_string name, ut_detail::callback<void()> const& test_func);
    test_case(const_string name, const_string file_name, std::uint64_t line_num,
              ut_detail::callback<void()> const& test_func);

    ut_detail::callback<void()> test_func;
};

// next() is const, so a generator that steps through its units must keep its position in mutable
// or external state.
class VEXIL_TEST_API test_unit_generator {
public:
    virtual ~test_unit_generator() = default;
    // A newly created (already registered) unit, or null when exhausted.
    virtual test_unit* next() const = 0;
};

class VEXIL_TEST_API test_suite : public test_unit {
public:
    static constexpr test_unit_type type_mask = unit_type_suite;
    test_suite(const_string name, const_string file_name, std::uint64_t line_num);
    explicit test_suite(const_string module_name);
    virtual ~test_suite();

    void add(test_unit* tu, counter_t expected_failures = 0, std::uint32_t timeout = 0);
    void add(test_unit_generator const& gen, std::uint32_t timeout = 0);
    void add(test_unit_generator const& gen, decorator::collector_t& decorators);
    void add(std::shared_ptr<test_unit_generator> gen_ptr, decorator::collector_t& decorators);
    void remove(test_unit_id id);
    test_unit_id get(const_string tu_name) const;
    void generate();
    void check_for_duplicate_test_cases();

    std::vector<test_unit_id> children;
    // (rank, child) in execution order: ascending rank, equal ranks in insertion order.
    std::vector<std::pair<counter_t, test_unit_id>> ranked_children;
    std::vector<std::pair<std::shared_ptr<test_unit_generator>, decor_list>> generators;
};

class VEXIL_TEST_API master_test_suite_t : public test_suite {
public:
    master_test_suite_t();
    ~master_test_suite_t() override;

    int argc;
    char** argv;
};

// Both the case and the suite callback end in visit(test_unit const&) by default, so overriding
// that one sees every unit passed to them. The casts are needed: without the one in the case
// overload, the call would pick the same overload and recurse forever.
class VEXIL_TEST_API test_tree_visitor {
public:
    virtual ~test_tree_visitor() = default;
    virtual bool visit(test_unit const&) { return true; }
    virtual void visit(test_case const& tc) { visit(static_cast<test_unit const&>(tc)); }
    virtual bool test_suite_start(test_suite const& ts) { return visit(static_cast<test_unit const&>(ts)); }
    virtual void test_suite_finish(test_suite const&) {}
};

class VEXIL_TEST_API test_case_counter : public test_tree_visitor {
public:
    test_case_counter() : count(0) {}
    // Overriding this overload hides the inherited visit for test_unit; the using declaration
    // below makes it callable again.
    void visit(test_case const& tc) override;
    bool test_suite_start(test_suite const& ts) override;
    using test_tree_visitor::visit;

    counter_t count;
};

VEXIL_TEST_API void traverse_test_tree(test_case const&, test_tree_visitor&, bool ignore_status = false);
VEXIL_TEST_API void traverse_test_tree(test_suite const&, test_tree_visitor&, bool ignore_status = false);
// Accepts either kind of unit, as the id tells which it is.
VEXIL_TEST_API void traverse_test_tree(test_unit_id, test_tree_visitor&, bool ignore_status = false);

namespace ut_detail {
VEXIL_TEST_API std::string normalize_test_case_name(const_string name);
}  // namespace ut_detail

}  // namespace unit_test
}  // namespace vexil

#endif
