// The logger grammar: up to four values of the parameter logger (the input cut
// at line feeds) through framework::impl::setup_loggers. Only set-up errors and
// "nothing to test" may come out; after shutdown every logger must be back on
// standard output, whatever files were opened.
#include "fuzz_support.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <dirent.h>
#include <algorithm>
#include <iostream>

namespace ut = vexil::unit_test;
namespace fw = vexil::unit_test::framework;
namespace rc = vexil::unit_test::runtime_config;

namespace {

// Sinks are opened in the scratch directory and removed after each input.
void remove_created_files() {
    DIR* d = ::opendir(".");
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
    ::closedir(d);
    for (std::string const& n : names) ::unlink(n.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_standard_streams();
    fuzz::enter_scratch_directory("logger");
    int argc = 1;
    char name[] = "fuzz_logger";
    char* argv[] = {name, nullptr};
    rc::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<std::string> values = fuzz::split(data, size, '\n', 4);
    if (size == 0) values.clear();
    // A '/' could name a file outside the scratch directory; a backslash takes
    // its place, and a token beginning with one is joined as a path as well.
    for (std::string& v : values) std::replace(v.begin(), v.end(), '/', '\\');
    rc::argument_store().set<std::vector<std::string>>(rc::vxrt_combined_logger, values);

    try {
        fw::impl::setup_loggers();
    } catch (fw::setup_error const&) {
    } catch (fw::nothing_to_test const&) {
    }
    ut::unit_test_log_t& log = ut::unit_test_log_t::instance();
    for (ut::output_format f : {ut::format_hrf, ut::format_xml, ut::format_junit})
        if (!log.get_stream(f)) fuzz::fail("a logger lost its stream");

    fw::impl::shutdown_loggers_and_reports();
    for (ut::output_format f : {ut::format_hrf, ut::format_xml, ut::format_junit})
        if (log.get_stream(f) != &std::cout) fuzz::fail("a logger is not back on standard output after shutdown");
    remove_created_files();
    return 0;
}
