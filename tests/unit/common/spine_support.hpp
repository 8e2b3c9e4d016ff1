/*
 * Gives tests direct access to the framework's internal state and two ways to watch it work. A
 * test resets that state and the stored parameters first, then sets filters or registers
 * observers, since anything left by an earlier test in the same process would still be there. What
 * happens can then be read as a list of plain strings from the recorder, or as log text from the
 * capture, and compared or searched.
 */
#ifndef VEXIL_TEST_TESTS_UNIT_COMMON_SPINE_SUPPORT_HPP
#define VEXIL_TEST_TESTS_UNIT_COMMON_SPINE_SUPPORT_HPP

// Shared helpers of the white-box tests of the test tree and the framework.
#include "framework/framework_state.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace spine {

namespace ut = vexil::unit_test;
namespace fw = vexil::unit_test::framework;

inline fw::state& st() { return fw::impl::s_frk_state(); }

// Empties the registry and restarts id counting, so that every test sees a
// fresh framework even when the tests share one process.
inline void fresh_framework() {
    fw::state& s = st();
    s.clear();
    // Ids restart only after the registry has been emptied; otherwise a new unit could get the id
    // of one still registered.
    s.next_test_case_id = ut::min_test_case_id;
    s.next_test_suite_id = 1;
    // A recorder refers to its own test's journal, so one left registered could write into a
    // vector that no longer exists.
    s.observers.clear();
    s.global_fixtures.clear();
    fw::impl::this_thread_context().frames.clear();
    fw::impl::this_thread_context().next_id = 0;
    s.in_progress = false;
    s.current_test_unit_id = ut::invalid_test_unit_id;
}

// The parameter values the runtime would store by default.
inline void default_parameters() {
    namespace rc = ut::runtime_config;
    auto& store = rc::argument_store();
    // The value types are spelled out because neither {} nor a plain 0, which is an int, would
    // name the type wanted.
    store.set<std::vector<std::string>>(rc::vxrt_run_filters, {});
    store.set<std::uint32_t>(rc::vxrt_random_seed, 0);
    store.set<bool>(rc::vxrt_catch_sys_errors, true);
    store.set<bool>(rc::vxrt_auto_start_dbg, false);
    store.set<bool>(rc::vxrt_use_alt_stack, true);
    store.set<bool>(rc::vxrt_detect_fp_except, false);
    store.set<bool>(rc::vxrt_color_output, false);
    store.set<bool>(rc::vxrt_build_info, false);
}

// Writes the same parameter as default_parameters, so call it after that function, which would put
// the empty list back.
inline void set_filters(std::vector<std::string> const& filters) {
    ut::runtime_config::argument_store().set<std::vector<std::string>>(ut::runtime_config::vxrt_run_filters,
                                                                         filters);
}

// Writes every event it receives, tagged, into a shared journal.
class recorder : public ut::test_observer {
public:
    // The journal must outlive the recorder. Recorders sharing one show the order in which they
    // were notified, and the tag tells their entries apart.
    recorder(std::vector<std::string>& journal, int prio, std::string tag = std::string())
        : m_journal(journal), m_priority(prio), m_tag(std::move(tag)) {}

    void test_start(ut::counter_t n) override { put("test_start " + std::to_string(n)); }
    void test_finish() override { put("test_finish"); }
    void test_aborted() override { put("test_aborted"); }
    void test_unit_start(ut::test_unit const& tu) override { put("start " + tu.full_name()); }
    void test_unit_finish(ut::test_unit const& tu, std::uint64_t) override { put("finish " + tu.full_name()); }
    void test_unit_skipped(ut::test_unit const& tu, vexil::const_string reason) override {
        put("skipped " + tu.full_name() + ": " + reason.str());
    }
    void test_unit_timed_out(ut::test_unit const& tu) override { put("timed_out " + tu.full_name()); }
    void test_unit_aborted(ut::test_unit const& tu) override { put("aborted " + tu.full_name()); }
    void assertion_result(ut::assertion_result ar) override { put("assertion " + std::to_string(ar)); }
    // The exception's details are dropped, so every one gives the same entry.
    void exception_caught(vexil::execution_exception const&) override { put("exception"); }
    int priority() override { return m_priority; }

private:
    // With tag "a", test_finish is stored as "a: test_finish"; with no tag, as "test_finish".
    void put(std::string const& event) { m_journal.push_back(m_tag.empty() ? event : m_tag + ": " + event); }

    std::vector<std::string>& m_journal;
    int m_priority;
    std::string m_tag;
};

// Captures the human-readable log at message level.
class log_capture {
public:
    log_capture() {
        ut::unit_test_log_t::instance().set_stream(text);
        ut::unit_test_log_t::instance().set_threshold_level(ut::log_message);
    }
    // Runs before the member text is destroyed, so the log is not left writing to a dead stream.
    ~log_capture() { ut::unit_test_log_t::instance().set_stream(std::cout); }
    std::string str() const { return text.str(); }

    std::ostringstream text;
};

// An empty needle is found in every string.
inline bool contains(std::string const& hay, std::string const& needle) { return hay.find(needle) != std::string::npos; }

}  // namespace spine

#endif
