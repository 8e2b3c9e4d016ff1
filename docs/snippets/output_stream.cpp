#include <vexil/test/unit_test.hpp>

#include <ostream>

namespace {
void greet(std::ostream& os, char const* who) { os << "hello, " << who << '\n'; }
}  // namespace

VEXIL_TEST_CASE(greeting) {
    vexil::test_tools::output_test_stream out;
    greet(out, "world");
    VEXIL_CHECK(out.is_equal("hello, world\n"));  // each check empties the stream...
    VEXIL_CHECK(out.is_empty());
    greet(out, "you");
    VEXIL_CHECK(out.check_length(11, false));     // ...unless asked not to
    VEXIL_CHECK(!out.is_empty());
}

// Against a pattern file: a run with --save_pattern writes it, a normal run compares.
VEXIL_TEST_CASE(greeting_pattern) {
    {  // Normally the pattern file is kept with the tests; here it is written first.
        vexil::test_tools::output_test_stream save("greeting.pattern", false);
        greet(save, "world");
        VEXIL_REQUIRE(save.match_pattern());
    }
    bool const match_mode = !vexil::unit_test::runtime_config::save_pattern();
    vexil::test_tools::output_test_stream out("greeting.pattern", match_mode);
    greet(out, "world");
    VEXIL_CHECK(out.match_pattern());
}

VEXIL_TEST_MAIN("output stream")
