#ifndef VEXIL_TEST_GMOCK_HPP
#define VEXIL_TEST_GMOCK_HPP

// GoogleMock inside a Vexil.Test module (link Vexil::gmock).
//
// Including this header and linking the add-on is all the set-up there is:
// GoogleMock is initialised and its failures (unexpected or over-saturated
// calls, expectations unsatisfied when a mock is destroyed or verified, and
// the EXPECT_THAT / ASSERT_THAT of GoogleTest) become failed checks of the
// running test case, from any thread. GoogleTest prints nothing and never
// ends the process.
//
// VEXIL_WARN_THAT, VEXIL_CHECK_THAT and VEXIL_REQUIRE_THAT(value, matcher)
// check a value against a GoogleMock matcher as one Vexil assertion.

#include <vexil/test/support/const_string.hpp>
#include <vexil/test/test_tools.hpp>

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace vexil {
namespace test_tools {
namespace tt_detail {

// Registers the add-on's global fixture, whose first set-up initialises
// GoogleMock and installs the reporter that forwards its results (GoogleMock's
// own globals may not be constructed yet while static initialisation runs).
// Once per process, whoever calls first.
void install();

// Every translation unit that includes this header installs the add-on, so
// that the add-on is linked in at all.
struct installer {
    installer() { install(); }
};
static installer const s_installer;

// The out-of-line half of the matcher checks: the sentence and its report.
bool report_that_passed(char const* text, std::size_t length, const_string file, std::uint64_t line,
                        tt_detail::tool_level tl);
bool report_that_failed(char const* text, std::size_t length, std::string const& description,
                        std::string const& actual, std::string const& explanation, const_string file,
                        std::uint64_t line, tt_detail::tool_level tl);

template <typename T, typename M>
bool check_that(T const& value, M const& matcher, char const* text, std::size_t length, const_string file,
                std::uint64_t line, tt_detail::tool_level tl) {
    ::testing::Matcher<T const&> const m = ::testing::SafeMatcherCast<T const&>(matcher);
    if (m.Matches(value)) return tt_detail::take_passed_shortcut() || report_that_passed(text, length, file, line, tl);
    // Matched again for the explanation, only when it failed (as EXPECT_THAT does).
    ::testing::StringMatchResultListener explanation;
    m.MatchAndExplain(value, &explanation);
    std::ostringstream description;
    m.DescribeTo(&description);
    return report_that_failed(text, length, description.str(), ::testing::PrintToString(value), explanation.str(),
                              file, line, tl);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil

// The matcher is the rest of the arguments, so that commas in it need no parentheses.
#define VEXIL_GMOCK_TT_THAT(V, V_TEXT, TL, ...)                                                               \
    do {                                                                                                      \
        ::vexil::test_tools::tt_detail::check_that((V), (__VA_ARGS__), V_TEXT, sizeof(V_TEXT) - 1,         \
                                                      VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);         \
    } while (false)

#define VEXIL_WARN_THAT(V, ...) VEXIL_GMOCK_TT_THAT(V, #V, tl_warn, __VA_ARGS__)
#define VEXIL_CHECK_THAT(V, ...) VEXIL_GMOCK_TT_THAT(V, #V, tl_check, __VA_ARGS__)
#define VEXIL_REQUIRE_THAT(V, ...) VEXIL_GMOCK_TT_THAT(V, #V, tl_critical, __VA_ARGS__)

#endif
