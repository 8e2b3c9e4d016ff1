#ifndef VEXIL_TEST_CONFIG_HPP
#define VEXIL_TEST_CONFIG_HPP

// Symbols are hidden by default; the public API is exported explicitly.
#define VEXIL_TEST_API __attribute__((visibility("default")))

#include <vexil/test/build_config.hpp>

#endif
