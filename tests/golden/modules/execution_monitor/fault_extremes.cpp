// Runs at the edges of what a test module does:
//   gm_fault_extremes [framework arguments] -- <scenario>
// long_message  a case throws a 100,000-character exception message
// flags         a case leaves the log and report streams in hexadecimal with a
//               base, upper case, a fill and a width, then fails ten checks
// nested        1,000 suites nested in each other, a failing case at the bottom
// many          100,000 passing cases in one suite
// failing       one passing and one failing case (for the sink scenarios)
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <cstring>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>

namespace ut = vexil::unit_test;
namespace tt = vexil::test_tools::tt_detail;

namespace {

char const* const file = "fault_extremes.cpp";

void check(bool ok, char const* text, std::size_t line) {
    tt::report_assertion(vexil::test_tools::assertion_result(ok), vexil::lazy_ostream::instance() << text, file, line,
                         tt::tl_check, tt::ct_pred, 0);
}

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    char const* scenario = master.argc == 2 ? master.argv[1] : "";

    if (std::strcmp(scenario, "long_message") == 0) {
        master.add(new ut::test_case("long", file, 10, [] { throw std::runtime_error(std::string(100000, 'x')); }));
    } else if (std::strcmp(scenario, "flags") == 0) {
        master.add(new ut::test_case("flags", file, 20, [] {
            std::cout << std::hex << std::showbase << std::uppercase << std::setfill('*') << std::setw(30);
            std::cerr << std::hex << std::showbase << std::uppercase << std::setfill('*') << std::setw(30);
            for (std::size_t line = 4660; line < 4670; ++line) check(false, "flags == 0", line);
            std::cout << std::hex << std::showbase << std::setw(30);
        }));
    } else if (std::strcmp(scenario, "nested") == 0) {
        ut::test_suite* parent = &master;
        for (int level = 0; level < 1000; ++level) {
            ut::test_suite* s = new ut::test_suite("n" + std::to_string(level), file, 30);
            parent->add(s);
            parent = s;
        }
        parent->add(new ut::test_case("deep", file, 31, [] { check(false, "deep == 0", 32); }));
    } else if (std::strcmp(scenario, "many") == 0) {
        ut::test_suite* s = new ut::test_suite("many", file, 40);
        master.add(s);
        for (int i = 0; i < 100000; ++i)
            s->add(new ut::test_case("c" + std::to_string(i), file, 41, [] { check(true, "ok", 42); }));
    } else if (std::strcmp(scenario, "failing") == 0) {
        master.add(new ut::test_case("good", file, 50, [] { check(true, "ok", 51); }));
        master.add(new ut::test_case("bad", file, 52, [] { check(false, "1 == 2", 53); }));
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
