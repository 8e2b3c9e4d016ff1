// A run with every kind of result: passed, failed, passed with a failed
// warning, failures as expected, aborted by an exception, a skipped suite.
// Assertion outcomes go straight to the framework, so that the reports do
// not depend on the wording of the assertion tools.
#include <vexil/test/unit_test.hpp>

#include <stdexcept>

using namespace vexil::unit_test;

namespace {

void outcomes(int passed, int failed, int warned) {
    for (int i = 0; i < passed; ++i) framework::assertion_result(assertion_passed);
    for (int i = 0; i < failed; ++i) framework::assertion_result(assertion_failed);
    for (int i = 0; i < warned; ++i) framework::assertion_result(assertion_warned);
}

bool init() {
    master_test_suite_t& master = framework::master_test_suite();

    master.add(new test_case("pass_case", __FILE__, __LINE__, [] { outcomes(2, 0, 0); }));

    test_suite* suite_a = new test_suite("suite_a", __FILE__, __LINE__);
    test_case* fail_case = new test_case("fail_case", __FILE__, __LINE__, [] { outcomes(1, 1, 0); });
    suite_a->add(fail_case);
    suite_a->add(new test_case("warn_case", __FILE__, __LINE__, [] { outcomes(1, 0, 1); }));
    master.add(suite_a);

    master.add(new test_case("expect_case", __FILE__, __LINE__, [] { outcomes(0, 1, 0); }), 1);
    master.add(new test_case("throw_case", __FILE__, __LINE__, [] { throw std::runtime_error("thrown"); }));

    test_suite* skipped_suite = new test_suite("skipped_suite", __FILE__, __LINE__);
    skipped_suite->add(new test_case("inner_case", __FILE__, __LINE__, [] { outcomes(1, 0, 0); }));
    skipped_suite->depends_on(fail_case);
    master.add(skipped_suite);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return unit_test_main(&init, argc, argv); }
