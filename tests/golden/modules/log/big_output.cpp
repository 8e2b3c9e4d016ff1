// Documents with more than 10 MB of output: many passed checks logged at level
// all, one message of 3 MB and one failure of 2 MB, their text mixing
// multibyte characters and "]]>" so that sections split where they may not.
#include <vexil/test/unit_test.hpp>

#include <string>

namespace {
// Starts with one byte so that 2-byte characters straddle every 1 MB mark.
std::string payload(std::size_t bytes) {
    std::string text("<");
    while (text.size() < bytes) text += "\xC3\xA9]]>\xE2\x82\xAC ";
    return text;
}
}  // namespace

#line 1 "big_output.cpp"
VEXIL_TEST_CASE(chatty) {
    for (int i = 0; i < 120000; ++i) VEXIL_CHECK(i >= 0);
    VEXIL_TEST_MESSAGE(payload(3 << 20));
}

VEXIL_TEST_CASE(loud_failure) { VEXIL_CHECK_MESSAGE(false, payload(2 << 20)); }

VEXIL_TEST_MAIN("big output")
