#ifndef VEXIL_TEST_TOOLS_MODIFIERS_HPP
#define VEXIL_TEST_TOOLS_MODIFIERS_HPP

namespace vexil {
namespace test_tools {

// Modifiers of VEXIL_TEST, given after the expression:
//   VEXIL_TEST(area(r) == 3.14159, tolerance(1e-5));
//   VEXIL_TEST(v == w, per_element(), tolerance(percent(0.1)));
//   VEXIL_TEST(v < w, lexicographic());
struct percent_t {
    double value;
};
struct tolerance_t {
    double value;
    bool percent;
};
struct per_element_t {};
struct lexicographic_t {};

// A tolerance given in percent rather than as a fraction.
inline percent_t percent(double value) { return percent_t{value}; }
// Floating-point comparisons hold within this relative difference (the strong
// check of VEXIL_CHECK_CLOSE_FRACTION).
inline tolerance_t tolerance(double fraction) { return tolerance_t{fraction, false}; }
inline tolerance_t tolerance(percent_t p) { return tolerance_t{p.value, true}; }
// Two collections compared element by element, sizes first.
inline per_element_t per_element() { return per_element_t{}; }
// Ordering operators on two collections compare them lexicographically.
inline lexicographic_t lexicographic() { return lexicographic_t{}; }

}  // namespace test_tools
}  // namespace vexil

#endif
