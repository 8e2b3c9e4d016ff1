#ifndef VEXIL_TESTS_UNIT_COMMON_INIT_RUNNER_HPP
#define VEXIL_TESTS_UNIT_COMMON_INIT_RUNNER_HPP

// Drives runtime_config::init as a module's main would, with the given
// arguments and VEXIL_TEST_* variables and no others, and captures what it
// says and how it ends.
#include <vexil/test/framework.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace init_runner {

using strings = std::vector<std::string>;

inline void clear_framework_environment() {
    strings names;
    for (char** e = environ; e && *e; ++e) {
        std::string const entry(*e);
        if (entry.compare(0, 11, "VEXIL_TEST_") == 0) names.push_back(entry.substr(0, entry.find('=')));
    }
    for (auto const& n : names) ::unsetenv(n.c_str());
}

struct init_result {
    int rc = -1;  // -1: init returned; -2: a set-up error; otherwise nothing_to_test's result code
    std::string setup_error;
    std::string err;  // what init wrote to std::cerr
    strings argv;     // what it left for the test module
};

inline init_result run_init(strings args, std::map<std::string, std::string> const& env = {}) {
    namespace fw = vexil::unit_test::framework;
    clear_framework_environment();
    for (auto const& kv : env) ::setenv(kv.first.c_str(), kv.second.c_str(), 1);

    args.insert(args.begin(), "./bin/prog");
    std::vector<char*> ptrs;
    for (auto& a : args) ptrs.push_back(&a[0]);
    ptrs.push_back(nullptr);
    int argc = static_cast<int>(args.size());

    init_result r;
    std::ostringstream captured;
    std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
    try {
        vexil::unit_test::runtime_config::init(argc, ptrs.data());
    } catch (fw::nothing_to_test const& e) {
        r.rc = e.result_code;
    } catch (fw::setup_error const& e) {
        r.setup_error = e.what();
        r.rc = -2;
    }
    std::cerr.rdbuf(old);
    r.err = captured.str();
    for (int i = 0; i < argc; ++i) r.argv.push_back(ptrs[i]);
    clear_framework_environment();
    return r;
}

}  // namespace init_runner

#endif
