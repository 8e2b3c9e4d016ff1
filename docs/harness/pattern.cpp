// The mismatch report shown in "The output test stream".
#include <vexil/test/unit_test.hpp>

#include <fstream>

VEXIL_TEST_CASE(greeting) {
    std::ofstream("greeting.pattern") << "hello world";
    vexil::test_tools::output_test_stream out("greeting.pattern");
    out << "hello wxrld";
    VEXIL_CHECK(out.match_pattern());
}

VEXIL_TEST_MAIN("pattern")
