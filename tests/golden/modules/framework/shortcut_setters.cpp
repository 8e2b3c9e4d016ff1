// Every public setter that can give a passed assertion an effect, called in
// the middle of a body whose first passed check took the shortcut that only
// counts it: the next passed check must have that effect. One row per setter;
// each row checks its effect with an assertion of its own, so a stale shortcut
// shows as a failed check. Run with the default log level (error).
#include <vexil/test/unit_test.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace ut = vexil::unit_test;

namespace {

ut::unit_test_log_t& log() { return ut::unit_test_log_t::instance(); }

// Keeps every passed entry it is given, whatever threshold it is set to.
struct recording_formatter : ut::unit_test_log_formatter {
    std::shared_ptr<int> passed_entries = std::make_shared<int>(0);

    void log_start(std::ostream&, ut::counter_t) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&, bool) override {}
    void test_unit_start(std::ostream&, ut::test_unit const&) override {}
    void test_unit_finish(std::ostream&, ut::test_unit const&, unsigned long) override {}
    void log_exception_start(std::ostream&, ut::log_checkpoint_data const&, vexil::execution_exception const&) override {}
    void log_exception_finish(std::ostream&) override {}
    void log_entry_start(std::ostream&, ut::log_entry_data const&, log_entry_types t) override {
        if (t == entry_info) ++*passed_entries;
    }
    void log_entry_value(std::ostream&, vexil::const_string) override {}
    void log_entry_finish(std::ostream&) override {}
    void entry_context_start(std::ostream&, ut::log_level) override {}
    void log_entry_context(std::ostream&, ut::log_level, vexil::const_string) override {}
    void entry_context_finish(std::ostream&, ut::log_level) override {}
    void set_log_level(ut::log_level) override { level_threshold = ut::log_success; }
};

struct counting_observer : ut::test_observer {
    int passed = 0;
    void assertion_result(ut::assertion_result ar) override {
        if (ar == ut::assertion_passed) ++passed;
    }
};

std::ostringstream g_sink;

bool logged_passed(char const* expr) { return g_sink.str().find(std::string("check ") + expr + " has passed") != std::string::npos; }

// The log back where the module started: HRF alone, on standard output, at error.
void restore_log() {
    log().add_formatter(nullptr);
    log().set_format(ut::format_hrf);
    log().set_stream(std::cout);
    log().set_threshold_level(ut::log_error);
    g_sink.str("");
}

// A row: the setter's call between a passed check that is only counted and
// one that must have the setter's effect, then the check of that effect.
struct row {
    char const* name;
    std::function<void()> prepare;  // done in the case before, outside the body being tested
    std::function<void()> act;
    std::function<bool()> effect;
};

// A stream whose format a check must restore: the stale shortcut would leave it in hex.
std::ostringstream g_hex_sink;
bool restored_to_decimal() {
    g_hex_sink << 255;
    return g_hex_sink.str() == "255";
}

recording_formatter* g_recorder = nullptr;
counting_observer g_observer;

row const rows[] = {
    {"set_threshold_level", [] { log().set_stream(g_sink); }, [] { log().set_threshold_level(ut::log_success); },
     [] { return logged_passed("2 == 2"); }},
    {"set_threshold_level of one format", [] { log().set_stream(g_sink); },
     [] { log().set_threshold_level(ut::format_hrf, ut::log_success); }, [] { return logged_passed("2 == 2"); }},
    {"set_log_level of a formatter", [] { log().set_stream(g_sink); },
     [] { log().get_formatter(ut::format_hrf)->set_log_level(ut::log_success); },
     [] { return logged_passed("2 == 2"); }},
    {"set_format",
     [] {
         log().set_stream(ut::format_xml, g_sink);
         log().set_threshold_level(ut::format_xml, ut::log_success);
     },
     [] { log().set_format(ut::format_xml); }, [] { return logged_passed("2 == 2"); }},
    {"add_format",
     [] {
         log().set_stream(ut::format_xml, g_sink);
         log().set_threshold_level(ut::format_xml, ut::log_success);
     },
     [] { log().add_format(ut::format_xml); }, [] { return logged_passed("2 == 2"); }},
    {"add_formatter", [] {},
     [] {
         g_recorder = new recording_formatter;
         log().add_formatter(g_recorder);
     },
     [] { return *g_recorder->passed_entries == 1; }},
    {"set_formatter", [] {},
     [] {
         g_recorder = new recording_formatter;
         log().set_formatter(g_recorder);
     },
     [] { return *g_recorder->passed_entries == 1; }},
    {"set_stream", [] { log().set_stream(g_sink); },
     [] {
         g_hex_sink.str("");
         log().set_stream(g_hex_sink);
         g_hex_sink << std::hex;
     },
     restored_to_decimal},
    {"set_stream of one format", [] { log().set_stream(g_sink); },
     [] {
         g_hex_sink.str("");
         log().set_stream(ut::format_hrf, g_hex_sink);
         g_hex_sink << std::hex;
     },
     restored_to_decimal},
    {"register_observer", [] {}, [] { ut::framework::register_observer(g_observer); },
     [] { return g_observer.passed == 1; }},
    // Made on another thread: the body's thread armed the shortcut, not this one.
    {"set_threshold_level on another thread", [] { log().set_stream(g_sink); },
     [] { std::thread([] { log().set_threshold_level(ut::log_success); }).join(); },
     [] { return logged_passed("2 == 2"); }},
    {"register_observer on another thread", [] { g_observer.passed = 0; },
     [] { std::thread([] { ut::framework::register_observer(g_observer); }).join(); },
     [] { return g_observer.passed == 1; }},
};

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    for (row const& r : rows) {
        row const* rp = &r;
        std::string const name(r.name);
        master.add(new ut::test_case(name + " (prepare)", "shortcut_setters.cpp", 1, [rp] {
            restore_log();
            rp->prepare();
        }));
        master.add(new ut::test_case(name, "shortcut_setters.cpp", 2, [rp] {
            VEXIL_CHECK_EQUAL(1, 1);
            rp->act();
            VEXIL_CHECK_EQUAL(2, 2);
            bool const had_effect = rp->effect();
            ut::framework::deregister_observer(g_observer);
            restore_log();
            VEXIL_CHECK_MESSAGE(had_effect, "the passed check after " << rp->name << " was only counted");
        }));
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
