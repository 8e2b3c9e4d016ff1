// The progress bar and the observer that draws it.
#include <vexil/test/progress_monitor.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::unit_test;

namespace {

// Body for test cases that are handed to the monitor as finished or skipped but never run.
void nothing() {}

// The scale line is 51 characters wide, ten groups of five plus the closing bar, so a complete bar
// has 51 tics.
std::string const header =
    "\n0%   10   20   30   40   50   60   70   80   90   100%"
    "\n|----|----|----|----|----|----|----|----|----|----|\n";

std::string tics(std::size_t n) { return std::string(n, '*'); }

// What each increment of one adds to the output, case by case.
std::vector<std::string> steps(unsigned long expected, unsigned long count) {
    std::ostringstream os;
    progress_display pd(expected, os);
    std::vector<std::string> out;
    // Starts behind the header, so the first step reports tics alone.
    std::size_t seen = os.str().size();
    for (unsigned long i = 0; i < count; ++i) {
        pd += 1;
        out.push_back(os.str().substr(seen));
        seen = os.str().size();
    }
    return out;
}

TEST(ProgressDisplay, HeaderAndEmptyRun) {
    std::ostringstream os;
    progress_display pd(0, os);
    EXPECT_EQ(os.str(), header);
    // An expected count of zero is raised to one, which keeps the share of finished cases defined.
    EXPECT_EQ(pd.expected_count(), 1u);
    EXPECT_EQ(pd.count(), 0u);
}

TEST(ProgressDisplay, FourCases) {
    // The bar stands at count / expected * 50, rounded down: 12, 25, 37 and 50 tics after the four
    // cases. The steps are the differences, and reaching the end adds the 51st tic and the
    // newline.
    EXPECT_EQ(steps(4, 4), (std::vector<std::string>{tics(12), tics(13), tics(12), tics(13 + 1) + "\n"}));
}

TEST(ProgressDisplay, OneCaseDrawsTheWholeBar) {
    EXPECT_EQ(steps(1, 1), std::vector<std::string>{tics(51) + "\n"});
}

TEST(ProgressDisplay, FiftyCasesDrawOneTicEach) {
    std::vector<std::string> expected(49, tics(1));
    // The last case draws its own tic plus the closing one.
    expected.push_back(tics(2) + "\n");
    EXPECT_EQ(steps(50, 50), expected);
}

TEST(ProgressDisplay, HundredTwentyCasesSomeDrawNothing) {
    std::vector<std::string> const s = steps(120, 120);
    // Case 1 draws the first tic; the next is due at 2, then at 4, then at 7.
    EXPECT_EQ(s[0], "*");
    EXPECT_EQ(s[1], "*");
    EXPECT_EQ(s[2], "");
    EXPECT_EQ(s[3], "*");
    EXPECT_EQ(s[4], "");
    EXPECT_EQ(s[5], "");
    EXPECT_EQ(s[6], "*");
    std::string all;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i + 1 < s.size()) {
            // The newline marks the end of the bar, so it may appear with the last case and not
            // before.
            EXPECT_EQ(s[i].find('\n'), std::string::npos) << i;
        }
        all += s[i];
    }
    EXPECT_EQ(all, tics(51) + "\n");
}

TEST(ProgressDisplay, LargeIncrementsDrawSeveralTicsAtOnce) {
    std::ostringstream os;
    progress_display pd(4, os);
    // Three of four is 37.5, so 37 tics appear in one go. The operator returns the new count, not
    // the increment.
    EXPECT_EQ(pd += 3, 3u);
    EXPECT_EQ(os.str(), header + tics(37));
    EXPECT_EQ(pd += 1, 4u);
    EXPECT_EQ(os.str(), header + tics(51) + "\n");
}

// ---------------------------------------------------------------------------
// progress_monitor_t

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Colour is switched on for these tests, so the plain text they expect also shows that a
        // string stream gets no escapes.
        runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, true);
        pm.set_stream(out);
    }
    void TearDown() override {
        // Goes before set_stream so that the new header still lands on the current stream and not
        // on std::cout.
        pm.test_start(0);  // drop the display that refers to this test's stream
        pm.set_stream(std::cout);
    }

    test_case* enabled_case(char const* name) {
        test_case* tc = new test_case(name, &nothing);
        // No framework run works out the status here, and skipped units are counted by it, so it
        // is set by hand.
        tc->effective_status = test_unit::status_enabled;
        return tc;
    }

    progress_monitor_t& pm = progress_monitor_t::instance();
    std::ostringstream out;
};

TEST_F(MonitorTest, CountsFinishedTestCasesButNotSuites) {
    EXPECT_EQ(pm.priority(), 4);
    test_suite* s = new test_suite("s", "", 0);
    s->effective_status = test_unit::status_enabled;
    pm.test_start(4);
    EXPECT_EQ(out.str(), header);
    pm.test_unit_finish(*enabled_case("a"), 0);
    // A finished suite must not move the bar: one of four gives 12 tics, and the next case brings
    // it to 25.
    pm.test_unit_finish(*s, 0);
    EXPECT_EQ(out.str(), header + tics(12));
    pm.test_unit_finish(*enabled_case("b"), 0);
    EXPECT_EQ(out.str(), header + tics(25));
}

TEST_F(MonitorTest, SkippedUnitsAdvanceByTheirEnabledTestCases) {
    test_suite* s = new test_suite("s", "", 0);
    test_suite* off = new test_suite("off", "", 0);
    s->effective_status = test_unit::status_enabled;
    off->effective_status = test_unit::status_disabled;
    for (char const* n : {"x", "y", "z"}) s->add(enabled_case(n));
    test_case* disabled = new test_case("d", &nothing);
    disabled->effective_status = test_unit::status_disabled;
    s->add(disabled);
    s->add(off);
    // The case is enabled but sits below a disabled suite, so it must not count. Neither does "d",
    // which leaves x, y and z.
    off->add(enabled_case("hidden"));

    pm.test_start(8);
    pm.test_unit_skipped(*s, "because");  // 3 of 8
    // Three of eight is 18.75, so 18 tics; the single skipped case then makes it four of eight, or
    // 25.
    EXPECT_EQ(out.str(), header + tics(18));
    pm.test_unit_skipped(*enabled_case("one"), "because");  // 4 of 8
    EXPECT_EQ(out.str(), header + tics(25));
}

TEST_F(MonitorTest, AbortDoublesTheCount) {
    pm.test_start(40);
    for (int i = 0; i < 10; ++i) pm.test_unit_finish(*enabled_case("c"), 0);
    EXPECT_EQ(out.str(), header + tics(12));
    // Ten finished cases of 40 draw 12 tics. The abort adds the current count again, giving 20 of
    // 40 and 25 tics.
    pm.test_aborted();
    EXPECT_EQ(out.str(), header + tics(25));
}

// Every enclosing suite of an aborted case reports the abort again; the bar
// still stops at its end instead of running past 100%.
TEST_F(MonitorTest, RepeatedAbortsStopAtTheEndOfTheBar) {
    pm.test_start(4);
    pm.test_unit_finish(*enabled_case("a"), 0);
    pm.test_aborted();                           // 2 of 4
    pm.test_unit_finish(*enabled_case("b"), 0);  // 3 of 4
    pm.test_aborted();                           // would be 6 of 4
    EXPECT_EQ(out.str(), header + tics(51) + "\n");
    // With the bar full, further events write nothing, not even a second newline.
    pm.test_aborted();
    pm.test_unit_finish(*enabled_case("c"), 0);
    EXPECT_EQ(out.str(), header + tics(51) + "\n");
}

TEST_F(MonitorTest, NoEscapesOnFileStreams) {
    std::string const path = ::testing::TempDir() + "progress_test_bar.txt";
    {
        std::ofstream file(path);
        pm.set_stream(file);
        pm.test_start(1);
        pm.test_unit_finish(*enabled_case("a"), 0);
        // Drops the display bound to the file and draws one more header into it, which is why the
        // expected text ends with a header.
        pm.test_start(0);
        pm.set_stream(out);  // the monitor must not outlive the file it writes to
    }
    // Opened after the inner block, whose end closes the file and so flushes what the monitor
    // wrote.
    std::ifstream in(path);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, header + tics(51) + "\n" + header);
}

TEST_F(MonitorTest, BrightMagentaAroundEveryOperationOnStandardOutput) {
    std::string const on = "\x1b[1;35;49m";
    std::string const off = "\x1b[0;39;49m";
    test_suite* s = new test_suite("s", "", 0);
    std::ostringstream captured;
    // Swaps the buffer and keeps the stream object, so the monitor still sees std::cout and writes
    // its escapes, but into the string.
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    pm.set_stream(std::cout);
    pm.test_start(1);
    pm.test_unit_finish(*s, 0);
    pm.test_unit_finish(*enabled_case("a"), 0);
    // The header drawn next comes without escapes, so the setting is looked up again and not kept
    // from the first test_start.
    runtime_config::argument_store().set<bool>(runtime_config::vxrt_color_output, false);
    pm.test_start(2);
    // Must be undone before captured goes out of scope, or std::cout would keep a pointer to a
    // dead buffer.
    std::cout.rdbuf(saved);

    // The second on and off pair has nothing between them: it belongs to the finished suite, which
    // sets the colour but draws no tic.
    EXPECT_EQ(captured.str(), on + header + off + on + off + on + tics(51) + "\n" + off + header);
}

}  // namespace
