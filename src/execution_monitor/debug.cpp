// Debugger and leak-detection controls: the platform gives them no meaning
// here, so each gives its fixed answer.
#include <vexil/test/debug.hpp>

namespace vexil {
namespace debug {

bool under_debugger() { return false; }

void debugger_break() {}

std::string set_debugger(const_string, dbg_starter) { return std::string(); }

bool attach_debugger(bool) { return false; }

void detect_memory_leaks(bool, const_string) {}

void break_memory_alloc(std::int64_t) {}

}  // namespace debug

namespace fpe {

unsigned enable(unsigned) { return 0; }

unsigned disable(unsigned) { return 1; }

}  // namespace fpe
}  // namespace vexil
