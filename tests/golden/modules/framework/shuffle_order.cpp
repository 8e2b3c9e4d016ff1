// Twelve cases that print their names: the order a shuffle gave, at any log level.
#define VEXIL_TEST_MODULE shuffle order
#include <vexil/test/unit_test.hpp>

#include <cstdio>

#define SHUFFLE_CASE(n) \
    VEXIL_TEST_CASE(n) { \
        std::puts(#n); \
        VEXIL_CHECK(true); \
    }
SHUFFLE_CASE(c01)
SHUFFLE_CASE(c02)
SHUFFLE_CASE(c03)
SHUFFLE_CASE(c04)
SHUFFLE_CASE(c05)
SHUFFLE_CASE(c06)
SHUFFLE_CASE(c07)
SHUFFLE_CASE(c08)
SHUFFLE_CASE(c09)
SHUFFLE_CASE(c10)
SHUFFLE_CASE(c11)
SHUFFLE_CASE(c12)
