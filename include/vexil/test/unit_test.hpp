#ifndef VEXIL_TEST_UNIT_TEST_HPP
#define VEXIL_TEST_UNIT_TEST_HPP

// Everything a test module needs.
#include <vexil/test/auto_registration.hpp>
#include <vexil/test/decorator.hpp>
#include <vexil/test/exception.hpp>
#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/output_test_stream.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_main.hpp>
#include <vexil/test/unit_test_parameters.hpp>
#include <vexil/test/unit_test_suite.hpp>

#endif

// The habit users bring: `#define VEXIL_TEST_MODULE name` before this header
// (or -DVEXIL_TEST_MODULE=name) gives the module its main, in this translation
// unit, and names the master suite with the text as written. Outside the
// include guard, so that the define still works when the header came in
// earlier (a precompiled header is included ahead of the source's first line).
#if defined(VEXIL_TEST_MODULE) && !defined(VEXIL_TEST_UNIT_TEST_MAIN_DEFINED)
#define VEXIL_TEST_UNIT_TEST_MAIN_DEFINED
int main(int argc, char* argv[]) {
    char const vexil_module_name[] = VEXIL_PP_STRINGIZE(VEXIL_TEST_MODULE);
    if (vexil_module_name[0] != '\0') ::vexil::unit_test::framework::master_test_suite().name = vexil_module_name;
    return ::vexil::unit_test::unit_test_main(&VEXIL_UT_NS::init_nothing, argc, argv);
}
#endif
