#ifndef VEXIL_TEST_SRC_FRAMEWORK_TOOL_LOCK_HPP
#define VEXIL_TEST_SRC_FRAMEWORK_TOOL_LOCK_HPP

// Test code may call the tools (assertions, messages, checkpoints) from any
// thread. One recursive lock makes each entry, and each observer notification
// of the thread that runs the tree, whole: held from the start of an entry to
// the end of its notifications, so that entries of different threads never
// interleave and every count is exact.
#include <mutex>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

// Never destroyed: a detached thread may still reach it during program exit.
std::recursive_mutex& tool_mutex();

class tool_lock {
public:
    tool_lock() : m_lock(tool_mutex()) {}
    tool_lock(tool_lock const&) = delete;
    tool_lock& operator=(tool_lock const&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

// The thread that runs the test tree: the one that last initialized the
// framework or started a run. True on every thread before either happened.
bool on_run_thread();
void set_run_thread();

// Whether tools called from a thread other than the run thread are taken:
// while a run is in progress. Read and changed under the tool lock.
bool foreign_tools_open();
void set_foreign_tools_open(bool open);

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
