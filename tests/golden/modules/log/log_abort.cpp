// A memory access violation ends the whole run: the second case never runs.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

using namespace vexil;
using namespace vexil::unit_test;
using namespace vexil::test_tools;

namespace {

// A fixed name instead of __FILE__ keeps the logged location the same wherever the module is
// built.
char const* const file = "log_abort.cpp";

bool init() {
    master_test_suite_t& master = framework::master_test_suite();
    master.add(new test_case("segv_case", file, 10, [] {
        unit_test_log_t::instance().set_checkpoint(file, 11);
        // The volatile pointee keeps the compiler from dropping the load as an ordinary read.
        int volatile* p = nullptr;
        int const value = *p;
        tt_detail::report_assertion(test_tools::assertion_result(value == 0), lazy_ostream::instance() << "unreached", file, 13,
                                    tt_detail::tl_check, tt_detail::ct_pred, 0);
    }));
    master.add(new test_case("after_case", file, 20, [] {
        tt_detail::report_assertion(test_tools::assertion_result(true), lazy_ostream::instance() << "unreached", file, 21,
                                    tt_detail::tl_check, tt_detail::ct_pred, 0);
    }));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
