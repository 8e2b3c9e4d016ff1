#ifndef VEXIL_TEST_UNIT_TEST_HPP
#define VEXIL_TEST_UNIT_TEST_HPP

// Everything a test module needs.
#include <vexil/test/auto_registration.hpp>
#include <vexil/test/decorator.hpp>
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
