#ifndef VEXIL_TEST_DECORATOR_HPP
#define VEXIL_TEST_DECORATOR_HPP

#include <vexil/test/assertion_result.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/tools/modifiers.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexil {
namespace unit_test {
namespace decorator {

class collector_t;
class base;
using base_ptr = std::shared_ptr<base>;

class VEXIL_TEST_API base {
public:
    virtual collector_t& operator*() const;
    virtual void apply(test_unit& tu) = 0;
    virtual base_ptr clone() const = 0;
    virtual ~base() = default;
};

// Gathers the decorators of the next declaration.
class VEXIL_TEST_API collector_t {
public:
    static collector_t& instance();

    collector_t& operator*(base const& d);
    void store_in(test_unit& tu);
    void reset();
    void stack();
    std::vector<base_ptr> get_lazy_decorators() const;

    std::vector<std::vector<base_ptr>> decorator_lists;

private:
    collector_t();
};

class VEXIL_TEST_API stack_decorator : public base {
public:
    collector_t& operator*() const override;
    void apply(test_unit&) override {}
    base_ptr clone() const override;
};

// Decorators keep their own copy of any text: a declaration may build it from
// a temporary, and it is read only when set-up ends.
class VEXIL_TEST_API label : public base {
public:
    explicit label(const_string l) : label_text(l.begin(), l.end()) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    std::string label_text;
};

class VEXIL_TEST_API expected_failures : public base {
public:
    explicit expected_failures(counter_t ef) : exp_fail(ef) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    counter_t exp_fail;
};

class VEXIL_TEST_API timeout : public base {
public:
    explicit timeout(std::uint32_t s) : seconds(s) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    std::uint32_t seconds;
};

class VEXIL_TEST_API description : public base {
public:
    explicit description(const_string descr) : text(descr.begin(), descr.end()) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    std::string text;
};

class VEXIL_TEST_API depends_on : public base {
public:
    explicit depends_on(const_string dependency) : dependency_path(dependency.begin(), dependency.end()) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    std::string dependency_path;
};

class VEXIL_TEST_API enable_if_impl : public base {
protected:
    void apply_impl(test_unit& tu, bool condition);
};

template <bool condition>
class enable_if : public enable_if_impl {
public:
    void apply(test_unit& tu) override { this->apply_impl(tu, condition); }
    base_ptr clone() const override { return std::make_shared<enable_if<condition>>(); }
};

using enabled = enable_if<true>;
using disabled = enable_if<false>;

class VEXIL_TEST_API fixture_t : public base {
public:
    explicit fixture_t(test_unit_fixture_ptr impl) : fixture(std::move(impl)) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    test_unit_fixture_ptr fixture;
};

class VEXIL_TEST_API precondition : public base {
public:
    using predicate_t = ut_detail::callback<test_tools::assertion_result(test_unit_id)>;
    explicit precondition(predicate_t p) : predicate(std::move(p)) {}
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    predicate_t predicate;
};

// The default tolerance of the floating-point comparisons in VEXIL_TEST for
// the cases of the decorated unit and of its children: a fraction, or
// tolerance(vexil::test_tools::percent(x)).
class VEXIL_TEST_API tolerance : public base {
public:
    explicit tolerance(double fraction);
    explicit tolerance(test_tools::percent_t p);
    void apply(test_unit& tu) override;
    base_ptr clone() const override;
    test_tools::tolerance_t value;
};

}  // namespace decorator

// So that a test module can write `* vexil::unit_test::label("fast")`.
// After <vexil/test/light.hpp> in the same source, these names are already
// the light header's decorators, which the collector takes as well.
#ifndef VEXIL_TEST_LIGHT_DECORATORS
using decorator::depends_on;
using decorator::description;
using decorator::disabled;
using decorator::enable_if;
using decorator::enabled;
using decorator::expected_failures;
using decorator::label;
using decorator::timeout;
using decorator::tolerance;
#endif
using decorator::precondition;

}  // namespace unit_test
}  // namespace vexil

#endif
