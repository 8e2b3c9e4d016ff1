#ifndef VEXIL_TEST_DEBUG_HPP
#define VEXIL_TEST_DEBUG_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <string>

namespace vexil {

// Portable face of the platform's debugger and leak-detection facilities. This
// platform has neither, so every operation gives a fixed answer; callers rely
// on true meaning "a debugger is (now) attached".
namespace debug {

// Handed to a debugger starter registered with set_debugger.
struct dbg_startup_info {
    long pid = 0;
    bool break_or_continue = true;
    const_string binary_path;
    const_string display;
};

using dbg_starter = unit_test::ut_detail::callback<void(dbg_startup_info const&)>;

VEXIL_TEST_API bool under_debugger();  // false
VEXIL_TEST_API void debugger_break();  // no effect
// Returns the previously selected debugger id: always empty here.
VEXIL_TEST_API std::string set_debugger(const_string dbg_id, dbg_starter s = dbg_starter());
// Safe to call from a signal handler. Always false: no debugger can be attached.
VEXIL_TEST_API bool attach_debugger(bool break_or_continue = true);
VEXIL_TEST_API void detect_memory_leaks(bool on_off, const_string report_file = const_string());  // no effect
VEXIL_TEST_API void break_memory_alloc(std::int64_t mem_alloc_order_num);                        // no effect

}  // namespace debug

// Floating-point exception traps. The environment is never changed here.
namespace fpe {

enum masks : unsigned {
    fpe_off = 0,
    fpe_divbyzero = 1u << 0,
    fpe_inexact = 1u << 1,
    fpe_invalid = 1u << 2,
    fpe_overflow = 1u << 3,
    fpe_underflow = 1u << 4,
    fpe_all = fpe_divbyzero | fpe_inexact | fpe_invalid | fpe_overflow | fpe_underflow
};

VEXIL_TEST_API unsigned enable(unsigned mask);   // returns 0
VEXIL_TEST_API unsigned disable(unsigned mask);  // returns 1

}  // namespace fpe
}  // namespace vexil

#endif
