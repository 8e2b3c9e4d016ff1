#ifndef VEXIL_TEST_SRC_RUNTIME_PARAMETER_ACCESS_HPP
#define VEXIL_TEST_SRC_RUNTIME_PARAMETER_ACCESS_HPP

#include <vexil/test/support/const_string.hpp>
#include <vexil/test/unit_test_parameters.hpp>

namespace vexil {
namespace unit_test {
namespace runtime_config {

// A parameter's value, or fallback when the store has none. After init every
// parameter with a default is set; the fallback serves the code that also runs
// without init (white-box callers, reporters and formatters used directly) and
// the parameters that have no default. A value of another type still fails.
template <typename T>
T get_or(const_string parameter_name, T const& fallback) {
    runtime::arguments_store const& store = argument_store();
    return store.has(parameter_name) ? store.get<T>(parameter_name) : fallback;
}

// Whether logs, reports, the progress bar and help may use colour: on unless
// the parameter says otherwise.
inline bool color_output_requested() { return get_or(vxrt_color_output, true); }

// Whether the colour setting came from the command line or VEXIL_TEST_COLOR_OUTPUT
// (or from NO_COLOR / TERM=dumb, which only ever turn it off). Left to the
// default, colour goes to a standard stream only when that stream is a
// terminal. True until init decides: a caller that asks for colour without
// init gets it.
bool color_output_explicit();

// The seed the current (or last) run shuffled with, drawn from the time or
// given; 0 when it kept the declared order. Set by the run, read by the
// documents that record it.
unsigned shuffle_seed();
void set_shuffle_seed(unsigned seed);

}  // namespace runtime_config
}  // namespace unit_test
}  // namespace vexil

#endif
