// Passed assertions while the shortcut that only counts them may be armed:
// each scenario makes one of its conditions false during the body.
#include <vexil/test/unit_test.hpp>

#include <iomanip>
#include <iostream>

#line 1 "perf_shortcut.cpp"

namespace {
struct counting_observer : vexil::unit_test::test_observer {
    int passed = 0;
    // Counts passes only; other results leave the counter alone.
    void assertion_result(vexil::unit_test::assertion_result ar) override {
        if (ar == vexil::unit_test::assertion_passed) ++passed;
    }
};
counting_observer g_observer;
}  // namespace

VEXIL_TEST_CASE(stream_state_is_restored) {
    VEXIL_CHECK_EQUAL(1, 1);
    // Changes the stream between two passed checks. The final output reads 255 if the second check
    // restored the format and 0xff if it did not.
    std::cout << std::hex << std::showbase;
    VEXIL_CHECK_EQUAL(2, 2);
    std::cout << 255 << '\n';
}

VEXIL_TEST_CASE(info_frames_are_dropped) {
    // The check of 3 uses up this message, so the failure of 4 against 5, which is intended, must
    // be logged without it.
    VEXIL_TEST_INFO("dropped by the next assertion");
    VEXIL_CHECK_EQUAL(3, 3);
    VEXIL_CHECK_EQUAL(4, 5);
}

VEXIL_TEST_CASE(lowered_threshold_logs_passed) {
    // Only the check of 6 runs with passes being logged; the threshold is back at errors before
    // the check of 7.
    vexil::unit_test::unit_test_log_t::instance().set_threshold_level(vexil::unit_test::log_success);
    VEXIL_CHECK_EQUAL(6, 6);
    vexil::unit_test::unit_test_log_t::instance().set_threshold_level(vexil::unit_test::log_error);
    VEXIL_CHECK_EQUAL(7, 7);
}

VEXIL_TEST_CASE(own_observer_sees_passed) {
    vexil::unit_test::framework::register_observer(g_observer);
    VEXIL_CHECK_EQUAL(8, 8);
    VEXIL_CHECK(true);
    // Deregistered before the comparison, so the count stays at the two checks made while
    // registered.
    vexil::unit_test::framework::deregister_observer(g_observer);
    VEXIL_CHECK_EQUAL(g_observer.passed, 2);
}

VEXIL_TEST_MAIN("shortcut")
