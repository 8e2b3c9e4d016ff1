// GoogleMock's results as Vexil assertions: a listener of GoogleTest's event
// list receives every failure GoogleMock (or GoogleTest's EXPECT_THAT) reports
// and makes it one failed check of the running test case; a global fixture
// initialises GoogleMock before the first case and tells the listener when a
// run is taking assertions.
#include <vexil/test/auto_registration.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/gmock.hpp>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace vexil {
namespace test_tools {
namespace tt_detail {

namespace {

using tt_detail::tool_level;

// When a result can go to the run. The thread that runs the tree asks the
// framework. Other threads report between the set-up and the tear-down of the
// add-on's global fixture, inside the span in which the library takes their
// assertions; the tear-down waits for their reports in flight.
struct run_window {
    std::atomic<std::thread::id> run_thread{std::thread::id()};
    std::mutex mutex;
    bool open = false;  // under mutex
};

// Never destroyed: a mock may report while the process exits.
run_window& s_rw_impl() {
    static run_window& w = *new run_window;
    return w;
}

bool report(tool_level tl, const_string file, std::uint64_t line, const_string text) {
    return tt_detail::report_assertion(assertion_result(false), lazy_ostream::instance() << text, file, line, tl,
                                       tt_detail::ct_msg, 0);
}

// No run to charge it to: standard error, as one write.
void print_outside(const_string file, std::uint64_t line, const_string text) {
    std::string out(file.begin(), file.end());
    out += ':';
    out += std::to_string(line);
    out += ": error: outside the test run: ";
    out.append(text.begin(), text.end());
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

// GoogleMock's text without the line breaks some of its messages begin or end with.
const_string trimmed(char const* text) {
    const_string t(text);
    while (!t.is_empty() && t[0] == '\n') t.trim_left(1);
    while (!t.is_empty() && t[t.size() - 1] == '\n') t.trim_right(1);
    return t;
}

void forward(tool_level tl, char const* file, int line, const_string text) {
    // GoogleMock names no place for a call no expectation matched.
    const_string const f = file ? const_string(file) : const_string("unknown location");
    std::uint64_t const l = line > 0 ? static_cast<std::uint64_t>(line) : 0;
    run_window& w = s_rw_impl();
    if (std::this_thread::get_id() == w.run_thread.load()) {
        if (unit_test::framework::test_in_progress()) {
            report(tl, f, l, text);
            return;
        }
    } else {
        std::lock_guard<std::mutex> const lock(w.mutex);
        if (w.open) {
            report(tl, f, l, text);
            return;
        }
    }
    print_outside(f, l, text);
}

thread_local bool t_warming_up = false;

class forwarder : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(::testing::TestPartResult const& r) override {
        if (!r.failed() || t_warming_up) return;
        // A fatal failure (ASSERT_THAT, or GoogleMock unable to go on) ends
        // the case as a failed REQUIRE does.
        forward(r.fatally_failed() ? tt_detail::tl_critical : tt_detail::tl_check, r.file_name(), r.line_number(),
                trimmed(r.summary()));
    }
};

class probe {
public:
    MOCK_METHOD(void, call, ());
};

// GoogleMock and GoogleTest create pieces of their reporting path on the
// first failure, some without a lock: threads failing at once for the first
// time would race there. One failure, made and dropped here on this thread,
// creates them before any other thread can report.
void warm_up() {
    t_warming_up = true;
    {
        probe p;
        EXPECT_CALL(p, call());
    }
    t_warming_up = false;
}

void initialise_gmock() {
    ::testing::InitGoogleMock();
    // Nothing of GoogleTest's own reporting: no printed failures, no warnings
    // about uninteresting calls on standard output (unless the module chose
    // a verbosity before), no exception or trap on a failure, and no exit at
    // the end over mocks that were never deleted.
    if (std::string(GMOCK_FLAG_GET(verbose)) == "warning") GMOCK_FLAG_SET(verbose, "error");
    GMOCK_FLAG_SET(catch_leaked_mocks, false);
    GTEST_FLAG_SET(throw_on_failure, false);
    GTEST_FLAG_SET(break_on_failure, false);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    delete listeners.Release(listeners.default_xml_generator());
    listeners.Append(new forwarder);
    warm_up();
}

class run_window_fixture : public unit_test::global_fixture {
    void setup() override {
        static bool const initialised = (initialise_gmock(), true);
        (void)initialised;
        run_window& w = s_rw_impl();
        w.run_thread.store(std::this_thread::get_id());
        std::lock_guard<std::mutex> const lock(w.mutex);
        w.open = true;
    }
    void teardown() override {
        run_window& w = s_rw_impl();
        std::lock_guard<std::mutex> const lock(w.mutex);
        w.open = false;
    }
};

// A matcher's description or explanation on the sentence's one line: each
// line break, with the indentation after it, becomes one space.
std::string one_line(std::string const& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        out += ' ';
    }
    return out;
}

}  // namespace

void install() {
    // Never destroyed, as the window it opens.
    static run_window_fixture* const fixture = new run_window_fixture;
    (void)fixture;
}

bool report_that_passed(char const* text, std::size_t length, const_string file, std::uint64_t line,
                        tool_level tl) {
    const_string const expr(text, length);
    return tt_detail::report_assertion(assertion_result(true), lazy_ostream::instance() << expr, file, line, tl,
                                       tt_detail::ct_built_assertion, 0);
}

bool report_that_failed(char const* text, std::size_t length, std::string const& description,
                        std::string const& actual, std::string const& explanation, const_string file,
                        std::uint64_t line, tool_level tl) {
    assertion_result ar(false);
    ar.message() << ": expected: " << one_line(description) << ", actual: " << actual;
    if (!explanation.empty()) ar.message() << ", " << one_line(explanation);
    const_string const expr(text, length);
    return tt_detail::report_assertion(ar, lazy_ostream::instance() << expr, file, line, tl,
                                       tt_detail::ct_built_assertion, 0);
}

}  // namespace tt_detail
}  // namespace test_tools
}  // namespace vexil
