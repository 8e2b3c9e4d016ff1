#ifndef VEXIL_SRC_FRAMEWORK_PASSED_SHORTCUT_HPP
#define VEXIL_SRC_FRAMEWORK_PASSED_SHORTCUT_HPP

// Who arms and disarms the shortcut of a passed assertion (declared with the
// assertion functions): the executor around a test case body. What turns it
// off while the body runs is a move of the configuration epoch
// (log/configuration_epoch.hpp) and the per-thread conditions declared in
// log/framework_link.hpp.
#include "log/framework_link.hpp"

#include <vexil/test/test_tree.hpp>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

// Arms the shortcut for the body of a test case when only library code
// observes the run; disarms it when the body ends however it ends.
class passed_shortcut_scope {
public:
    passed_shortcut_scope(test_unit_id case_id, bool only_library_observers);
    ~passed_shortcut_scope();
    passed_shortcut_scope(passed_shortcut_scope const&) = delete;
    passed_shortcut_scope& operator=(passed_shortcut_scope const&) = delete;
};

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
