// Tolerant comparisons in VEXIL_TEST: the closeness rule, the sentences, and
// the default tolerance that a decorator gives the cases of a unit.
#include "execution_monitor/tool_lock.hpp"
#include "test_tools/built_assertion.hpp"
#include "test_tools/close.hpp"

#include <vexil/test/decorator.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/tools/decomposition.hpp>

#include <map>
#include <sstream>
#include <string>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {

struct tolerance_registry {
    std::map<unit_test::test_unit_id, tolerance_t> by_unit;
    // The last case looked up and its tolerance: every check of a case asks again.
    unit_test::test_unit_id cached_case = unit_test::invalid_test_unit_id;
    tolerance_t cached{0, false};
};

tolerance_registry& s_tol_impl() {
    static tolerance_registry* const registry = new tolerance_registry;  // used until the process ends
    return *registry;
}

}  // namespace

void set_unit_tolerance(unit_test::test_unit_id id, tolerance_t t) {
    tolerance_registry& r = s_tol_impl();
    r.by_unit[id] = t;
    r.cached_case = unit_test::invalid_test_unit_id;
}

tolerance_t default_tolerance() {
    using namespace unit_test;
    tolerance_registry& r = s_tol_impl();
    if (r.by_unit.empty()) return tolerance_t{0, false};
    framework::impl::tool_lock const lock;
    test_unit_id const current = framework::current_test_case_id();
    if (current == invalid_test_unit_id) return tolerance_t{0, false};
    if (current != r.cached_case) {
        tolerance_t found{0, false};
        // The nearest decorated unit on the way up to the master suite.
        for (test_unit_id id = current; id != invalid_test_unit_id; id = framework::get(id, unit_type_any).parent_id) {
            auto const it = r.by_unit.find(id);
            if (it != r.by_unit.end()) {
                found = it->second;
                break;
            }
        }
        r.cached_case = current;
        r.cached = found;
    }
    return r.cached;
}

namespace {

// A tolerance is a number from 0 up: a negative one would fail every
// comparison, a NaN one every comparison or none.
bool valid_tolerance(tolerance_t t) { return t.value >= 0; }

std::string tolerance_text(tolerance_t t) {
    std::ostringstream os;
    print_log_value<double>()(os, t.value);
    if (t.percent) os << '%';
    return os.str();
}

std::string invalid_tolerance_text(tolerance_t t) {
    return "Invalid tolerance " + tolerance_text(t) + ": a tolerance is a number not below 0";
}

}  // namespace

bool within_tolerance(long double l, long double r, tolerance_t t) {
    return relative_difference(l, r, t.percent) <= static_cast<long double>(t.value);
}

bool report_tolerant(bool ok, lazy_ostream const& values, long double l, long double r, tolerance_t t,
                     char const* text, std::size_t length, const_string file, std::uint64_t line, tool_level tl) {
    if (!valid_tolerance(t))
        return report_built_outcome(format_assertion_result(render(values), invalid_tolerance_text(t)), text, length,
                                    file, line, tl);
    if (ok) return report_built_outcome(assertion_result(true), text, length, file, line, tl);
    std::string const v = render(values);
    long double const diff = relative_difference(l, r, t.percent);
    // Worded like the close checks: the difference, then the tolerance as given.
    std::ostringstream details;
    details << "Relative difference{" << diff << (t.percent ? "%" : "") << "}"
            << (diff <= static_cast<long double>(t.value) ? " doesn't exceed " : " exceeds ") << "tolerance ";
    details << tolerance_text(t);
    std::string const d = details.str();
    return report_built_outcome(format_assertion_result(v, d), text, length, file, line, tl);
}

bool report_per_element(assertion_result const& ar, lazy_ostream const& values, bool sizes_differ,
                        tolerance_t const* given, char const* text, std::size_t length, const_string file,
                        std::uint64_t line, tool_level tl) {
    if (given && !valid_tolerance(*given))
        return report_built_outcome(format_assertion_result(render(values), invalid_tolerance_text(*given)), text,
                                    length, file, line, tl);
    if (ar.predicate_value) return report_built_outcome(ar, text, length, file, line, tl);
    // Sizes that differ list no element: the collections themselves show the data.
    std::string const v = sizes_differ ? render(values) : std::string();
    return report_built_outcome(format_assertion_result(v, ar.message_text()), text, length, file, line, tl);
}

bool report_per_element(assertion_result const& ar, char const* text, std::size_t length, const_string file,
                        std::uint64_t line, tool_level tl) {
    return report_per_element(ar, lazy_ostream::instance(), false, nullptr, text, length, file, line, tl);
}

}  // namespace tt_detail
}  // namespace test_tools

namespace unit_test {
namespace decorator {

tolerance::tolerance(double fraction) : value(test_tools::tolerance(fraction)) {}
tolerance::tolerance(test_tools::percent_t p) : value(test_tools::tolerance(p)) {}

// Refused at set-up: the decorator is evaluated during static initialization,
// where nothing could report it.
void tolerance::apply(test_unit& tu) {
    if (!test_tools::tt_detail::valid_tolerance(value))
        throw framework::setup_error(test_tools::tt_detail::invalid_tolerance_text(value) + " (test unit " +
                                     tu.full_name() + ")");
    test_tools::tt_detail::set_unit_tolerance(tu.id, value);
}

base_ptr tolerance::clone() const { return std::make_shared<tolerance>(*this); }

}  // namespace decorator
}  // namespace unit_test
}  // namespace vexil
