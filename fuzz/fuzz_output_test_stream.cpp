// The output test stream in match mode: the input is a mode byte, a pattern
// (written to the pattern file) and, after the first NUL, the output to check,
// given in up to three calls of match_pattern (cut at further NULs).
//
// Oracle: the comparisons succeed exactly when the whole output is a prefix of
// the pattern (in text mode: of the pattern with its carriage returns taken
// out, since an output carriage return can never match); a failure carries a
// message that starts with the mismatch text.
#include "fuzz_support.hpp"

#include <vexil/test/output_test_stream.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <fstream>

namespace tt = vexil::test_tools;
namespace rc = vexil::unit_test::runtime_config;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_standard_streams();
    fuzz::enter_scratch_directory("ots");
    int argc = 1;
    char name[] = "fuzz_output_test_stream";
    char* argv[] = {name, nullptr};
    rc::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) return 0;
    bool const text_mode = (data[0] & 1) != 0;
    std::vector<std::string> parts = fuzz::split(data + 1, size - 1, '\0', 4);
    std::string const pattern = parts[0];
    std::vector<std::string> const chunks(parts.begin() + 1, parts.end());

    {
        std::ofstream f("pattern.txt", std::ios::binary | std::ios::trunc);
        f << pattern;
    }
    std::string reference;
    for (char c : pattern)
        if (!text_mode || c != '\r') reference += c;

    tt::output_test_stream ots("pattern.txt", true, text_mode);
    std::string all;
    bool all_held = true;
    bool prefix_so_far = true;
    for (std::string const& chunk : chunks) {
        ots << chunk;
        tt::assertion_result const r = ots.match_pattern();
        // Once a mismatch has been reported, the pattern has been read ahead and
        // later calls compare against a shifted stretch: only the first failure
        // is predictable.
        bool const expected = prefix_so_far && reference.compare(all.size(), chunk.size(), chunk) == 0 &&
                              all.size() + chunk.size() <= reference.size() &&
                              chunk.find(text_mode ? '\r' : '\0', 0) == std::string::npos;
        if (prefix_so_far) {
            if (static_cast<bool>(r) != (expected || chunk.empty()))
                fuzz::fail(static_cast<bool>(r) ? "match_pattern held on a mismatch" : "match_pattern failed on a match",
                           r.message_text().str());
            if (!r && r.message_text().str().rfind("Mismatch at position ", 0) != 0)
                fuzz::fail("failure without the mismatch text", r.message_text().str());
        }
        if (!r) {
            all_held = false;
            prefix_so_far = false;
        }
        all += chunk;
        if (ots.length() != 0) fuzz::fail("match_pattern did not flush the stream");
    }
    (void)all_held;
    return 0;
}
