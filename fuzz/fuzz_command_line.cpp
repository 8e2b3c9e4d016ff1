// The command line: argument vectors (the input cut at NUL bytes) through
// runtime_config::init. Only set-up errors and "nothing to test" may come out,
// and what is left of argv must be the program name and a null-terminated
// subsequence of the other arguments, in their original order.
#include "fuzz_support.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <map>

namespace rc = vexil::unit_test::runtime_config;
namespace fw = vexil::unit_test::framework;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_standard_streams();
    // The environment must not take part.
    for (char** e = environ; *e;) {
        std::string const entry(*e);
        if (entry.rfind("VEXIL_TEST_", 0) == 0)
            ::unsetenv(entry.substr(0, entry.find('=')).c_str());
        else
            ++e;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Kept until the next input: the parser may refer to the program name.
    static std::vector<std::string> args;
    args = fuzz::split(data, size, '\0', 64);
    args.insert(args.begin(), "fuzz_command_line");

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::map<char*, std::size_t> index;
    for (std::size_t i = 0; i + 1 < argv.size(); ++i) index[argv[i]] = i;
    int const original_argc = static_cast<int>(args.size());
    int argc = original_argc;

    try {
        rc::init(argc, argv.data());
    } catch (fw::setup_error const&) {
        return 0;
    } catch (fw::nothing_to_test const&) {
        return 0;
    }
    if (argc < 1 || argc > original_argc) fuzz::fail("argc out of range", std::to_string(argc));
    if (argv[0] != &args[0][0]) fuzz::fail("program name moved");
    if (argv[argc] != nullptr) fuzz::fail("argv not null-terminated after init");
    std::size_t last = 0;
    for (int i = 1; i < argc; ++i) {
        auto found = index.find(argv[i]);
        if (found == index.end()) fuzz::fail("argv holds a pointer that was not given");
        if (found->second <= last) fuzz::fail("remaining arguments out of order");
        last = found->second;
    }
    return 0;
}
