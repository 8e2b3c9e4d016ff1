// A small tree with every kind of log entry: a passed and a failed check, a
// message, a warning, a context frame, an exception after a checkpoint, a unit
// skipped for a failed dependency and a disabled one. File names and lines are
// fixed so that the expected logs do not depend on where the module is built.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <stdexcept>

using namespace vexil;
using namespace vexil::unit_test;
using namespace vexil::test_tools;

namespace {

char const* const file = "log_basic.cpp";

void check(bool ok, char const* descr, std::size_t line) {
    tt_detail::report_assertion(test_tools::assertion_result(ok), lazy_ostream::instance() << descr, file, line,
                                tt_detail::tl_check, tt_detail::ct_pred, 0);
}

void entry(log_level l, char const* text, std::size_t line) {
    (unit_test_log_t::instance() << log::begin(file, line))(l) << const_string(text);
}

bool init() {
    master_test_suite_t& master = framework::master_test_suite();
    master.add(new test_case("pass_case", file, 10, [] {
        check(true, "x == 1", 11);
        entry(log_message, "hello from pass_case", 12);
    }));

    test_suite* suite = new test_suite("my suite", file, 20);
    test_case* fail_case = new test_case("fail_case", file, 21, [] {
        int const frame = framework::add_context(lazy_ostream::instance() << "i = " << 3, true);
        check(false, "x == 2", 22);
        framework::clear_context(frame);
        entry(log_warning, "be careful & <wise>", 23);
    });
    suite->add(fail_case);
    suite->add(new test_case("throw_case", file, 25, [] {
        unit_test_log_t::instance().set_checkpoint(file, 26, "about to throw");
        throw std::runtime_error("bad ]]> thing");
    }));
    master.add(suite);

    test_case* skipped = new test_case("skipped_case", file, 30, [] { check(true, "never", 30); });
    skipped->depends_on(fail_case);
    master.add(skipped);

    test_case* off = new test_case("off_case", file, 31, [] { check(true, "never", 31); });
    off->default_status = test_unit::status_disabled;
    master.add(off);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
