// Static registration objects, global fixtures and global configurations.
#include <vexil/test/auto_registration.hpp>
#include <vexil/test/framework.hpp>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// The unit joins whichever suite is open at this moment, so the order in which these registration
// objects are constructed decides where a case lands in the tree.
auto_test_unit_registrar::auto_test_unit_registrar(test_case* tc, decorator::collector_t& decorators,
                                                   counter_t exp_fail) {
    framework::current_auto_test_suite().add(tc, exp_fail, 0);
    decorators.store_in(*tc);
    // One collector serves successive declarations, so it is emptied once its content is stored.
    // Left full, it would hand this case's decorators to the next unit declared.
    decorators.reset();
}

auto_test_unit_registrar::auto_test_unit_registrar(const_string tc_name, const_string tc_file,
                                                   std::uint64_t tc_line, void (*body)(),
                                                   decorator::collector_t& decorators)
    : auto_test_unit_registrar(new test_case(tc_name, tc_file, tc_line, body), decorators) {}

// Opens a suite: an existing child of the current suite with this name is reused, otherwise a new
// one is added. Either way it becomes the current suite, so later declarations go into it until
// the int overload closes it. Opening A and then B yields B inside A.
auto_test_unit_registrar::auto_test_unit_registrar(const_string ts_name, const_string ts_file,
                                                   std::uint64_t ts_line, decorator::collector_t& decorators) {
    test_suite& parent = framework::current_auto_test_suite();
    test_suite* ts;

    // The lookup uses the name as written, so a suite is reopened only when the
    // declarations spell it the same way.
    test_unit_id const existing = parent.get(ts_name);
    if (existing != invalid_test_unit_id) {
        ts = &framework::get<test_suite>(existing);
    } else {
        ts = new test_suite(ts_name, ts_file, ts_line);
        parent.add(ts, 0, 0);
    }

    // Runs for a reopened suite too, so decorators written at a second opening reach the same
    // suite object as those of the first.
    decorators.store_in(*ts);
    decorators.reset();
    framework::current_auto_test_suite(ts);
}

// The collector goes to the suite together with the generator; unlike the overloads for a single
// case or a suite, this one neither stores nor resets it.
auto_test_unit_registrar::auto_test_unit_registrar(test_unit_generator const& tc_gen,
                                                   decorator::collector_t& decorators) {
    framework::current_auto_test_suite().add(tc_gen, decorators);
}

auto_test_unit_registrar::auto_test_unit_registrar(std::shared_ptr<test_unit_generator> tc_gen,
                                                   decorator::collector_t& decorators) {
    framework::current_auto_test_suite().add(std::move(tc_gen), decorators);
}

// The int only selects this overload and its value is never read. It closes the innermost open
// suite.
auto_test_unit_registrar::auto_test_unit_registrar(int) {
    // A surplus closing keeps the master suite as the target of later declarations.
    if (&framework::current_auto_test_suite() == &framework::master_test_suite()) return;
    framework::current_auto_test_suite(nullptr, false);
}

}  // namespace ut_detail

// ---------------------------------------------------------------- global_fixture

global_fixture::global_fixture() : registered(false) {
    framework::register_global_fixture(*this);
    registered = true;
}

global_fixture::~global_fixture() { unregister_from_framework(); }

// Clearing the flag makes a second call do nothing, so this may run ahead of the destructor, which
// calls it again.
void global_fixture::unregister_from_framework() {
    if (registered) framework::deregister_global_fixture(*this);
    registered = false;
}

// ---------------------------------------------------------------- global_configuration

global_configuration::global_configuration() : registered(false) {
    // This runs in the base constructor: for a derived configuration, the framework receives the
    // reference before the derived members exist.
    framework::register_observer(*this);
    registered = true;
}

global_configuration::~global_configuration() { unregister_from_framework(); }

void global_configuration::unregister_from_framework() {
    if (registered) framework::deregister_observer(*this);
    registered = false;
}

}  // namespace unit_test
}  // namespace vexil

// ---------------------------------------------------------------------------
// The light header's registration and decorators.

#include <vexil/test/tools/core.hpp>
#include <vexil/test/unit_test_main.hpp>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// The work is done by the constructor of a temporary, which is gone when the statement ends.
light_registrar::light_registrar(char const* name, std::size_t name_length, char const* file,
                                 std::size_t file_length, std::uint64_t line, void (*body)(),
                                 decorator::collector_t& decorators) {
    auto_test_unit_registrar(const_string(name, name_length), const_string(file, file_length), line, body,
                             decorators);
}

light_registrar::light_registrar(char const* name, std::size_t name_length, char const* file,
                                 std::size_t file_length, std::uint64_t line, decorator::collector_t& decorators) {
    auto_test_unit_registrar(const_string(name, name_length), const_string(file, file_length), line, decorators);
}

light_registrar::light_registrar(int) { auto_test_unit_registrar{1}; }

// This is the same shared collector that the decorator operators fill, so it stands for no
// decorators only while earlier registrations have left it empty.
decorator::collector_t& no_decorators() { return decorator::collector_t::instance(); }

bool init_nothing() { return true; }

// With empty_keeps_default set, the name "" leaves the master suite's name alone; without it, ""
// replaces that name. The name is set before the run starts.
int light_main(char const* module_name, bool empty_keeps_default, int argc, char* argv[]) {
    if (!empty_keeps_default || module_name[0] != '\0') framework::master_test_suite().name = module_name;
    return unit_test_main(&init_nothing, argc, argv);
}

namespace {

// The caller owns the result. One double carries every numeric argument, so the integer kinds drop
// a fraction (2.9 becomes 2) and need a value their type can hold.
decorator::base* build_decorator(built_decorator::kind k, const_string text, double number) {
    switch (k) {
        case built_decorator::k_label: return new decorator::label(text);
        case built_decorator::k_description: return new decorator::description(text);
        case built_decorator::k_depends_on: return new decorator::depends_on(text);
        case built_decorator::k_timeout: return new decorator::timeout(static_cast<std::uint32_t>(number));
        case built_decorator::k_expected_failures:
            return new decorator::expected_failures(static_cast<counter_t>(number));
        case built_decorator::k_enable_if:
            if (number != 0) return new decorator::enabled();
            return new decorator::disabled();
        // A negative or NaN tolerance is accepted here and refused with a setup_error when the
        // decorator is applied to its unit.
        case built_decorator::k_tolerance_fraction: return new decorator::tolerance(number);
        case built_decorator::k_tolerance_percent: return new decorator::tolerance(test_tools::percent(number));
    }
    // A new kind needs its own case above, because both list operators dereference the result.
    return nullptr;
}

}  // namespace

// A null text becomes an empty string whatever the length says, so kinds that use only the number
// can pass null.
built_decorator::built_decorator(kind k, char const* text, std::size_t length, double number)
    : built(build_decorator(k, const_string(text ? text : "", text ? length : 0), number)) {}

built_decorator::~built_decorator() { delete built; }

// Begins a chain in the shared collector; the overload below continues it. Since unary * binds
// tighter, *a * b means (*a) * b. The decorator stays owned by this object.
decorator::collector_t& built_decorator::operator*() const { return decorator::collector_t::instance() * *built; }

decorator::collector_t& operator*(decorator::collector_t& list, built_decorator const& d) { return list * *d.built; }

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil
