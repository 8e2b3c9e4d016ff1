// The run_test filter language on a fixed tree: up to eight specifications (the
// input cut at line feeds) through framework::impl::setup_for_execution. Only
// set-up errors may come out, and the statuses deduced must be consistent.
#include "fuzz_support.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_parameters.hpp>

namespace ut = vexil::unit_test;
namespace fw = vexil::unit_test::framework;
namespace rc = vexil::unit_test::runtime_config;

namespace {

std::vector<ut::test_unit*> g_units;

void nothing() {}

ut::test_suite* suite(ut::test_suite& parent, char const* name) {
    auto* s = new ut::test_suite(name, "tree.cpp", 1);
    parent.add(s);
    g_units.push_back(s);
    return s;
}

ut::test_case* tcase(ut::test_suite& parent, char const* name) {
    auto* c = new ut::test_case(name, "tree.cpp", 2, &nothing);
    parent.add(c);
    g_units.push_back(c);
    return c;
}

// master
//   alpha [fast]: one, two (depends on gamma/deep/x), three* (disabled)
//   beta: ab_c, abc, a*c
//   gamma: deep: x [slow], y
//   solo (depends on alpha/one)
void build_tree() {
    ut::master_test_suite_t& m = fw::master_test_suite();
    ut::test_suite* alpha = suite(m, "alpha");
    alpha->add_label("fast");
    ut::test_case* one = tcase(*alpha, "one");
    ut::test_case* two = tcase(*alpha, "two");
    tcase(*alpha, "three*")->default_status = ut::test_unit::status_disabled;
    ut::test_suite* beta = suite(m, "beta");
    tcase(*beta, "ab_c");
    tcase(*beta, "abc");
    tcase(*beta, "a*c");
    ut::test_suite* gamma = suite(m, "gamma");
    ut::test_suite* deep = suite(*gamma, "deep");
    ut::test_case* x = tcase(*deep, "x");
    x->add_label("slow");
    tcase(*deep, "y");
    ut::test_case* solo = tcase(m, "solo");
    two->depends_on(x);
    solo->depends_on(one);
    fw::finalize_setup_phase();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_standard_streams();
    int argc = 1;
    char name[] = "fuzz_run_filter";
    char* argv[] = {name, nullptr};
    rc::init(argc, argv);
    build_tree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<std::string> specs = fuzz::split(data, size, '\n', 8);
    if (size == 0) specs.clear();
    rc::argument_store().set<std::vector<std::string>>(rc::vxrt_run_filters, specs);

    ut::master_test_suite_t& m = fw::master_test_suite();
    bool root_enabled;
    try {
        root_enabled = fw::impl::setup_for_execution(m);
    } catch (fw::setup_error const&) {
        return 0;
    }
    bool const disablers = std::string(reinterpret_cast<char const*>(data), size).find('!') != std::string::npos;
    if (root_enabled != m.is_enabled()) fuzz::fail("result disagrees with the root's status");
    for (ut::test_unit* tu : g_units) {
        if (!tu->is_enabled()) continue;
        ut::test_unit const& parent = fw::get(tu->parent_id, ut::unit_type_suite);
        if (!parent.is_enabled()) fuzz::fail("enabled unit in a disabled suite", tu->full_name());
        // A disabler may switch a dependency off again; without one, enabling a
        // unit enables what it depends on.
        if (disablers) continue;
        for (ut::test_unit_id dep : tu->dependencies)
            if (!fw::get(dep, ut::unit_type_any).is_enabled())
                fuzz::fail("enabled unit whose dependency is disabled", tu->full_name());
    }
    for (ut::test_unit* tu : g_units) {
        if (tu->type != ut::unit_type_suite || !tu->is_enabled()) continue;
        bool some_child = false;
        for (ut::test_unit_id c : static_cast<ut::test_suite*>(tu)->children)
            some_child = some_child || fw::get(c, ut::unit_type_any).is_enabled();
        if (!some_child) fuzz::fail("enabled suite without an enabled child", tu->full_name());
    }
    return 0;
}
