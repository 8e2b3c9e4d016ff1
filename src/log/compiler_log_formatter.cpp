// The human-readable log: one line per entry in the compiler's
// "file:line: error: ..." form, so that editors and CI jump to the failure.
#include <vexil/test/output/compiler_log_formatter.hpp>

#include "runtime/parameter_access.hpp"

#include <vexil/test/execution_monitor.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/support/color.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <ostream>
#include <string>

namespace vexil {
namespace unit_test {
namespace output {

namespace {

using utils::scope_setcolor;
using utils::setcolor;
namespace term_attr = utils::term_attr;
namespace term_color = utils::term_color;

// What the log is doing right now: the running unit, or the set-up.
std::string test_phase_identifier() {
    // Both checks are needed: with a test in progress but no current case id, the entry falls back
    // to "Test setup" instead of asking for the current unit.
    if (framework::test_in_progress() && framework::current_test_case_id() != invalid_test_unit_id)
        return framework::current_test_unit().full_name();
    return "Test setup";
}

}  // namespace

// Stores the colour choice in use_color, which the later calls pass on to each colour change, so
// this has to run first. Zero cases print nothing; 1 gives "Running 1 test case..." and 2 gives
// "Running 2 test cases...".
void compiler_log_formatter::log_start(std::ostream& output, counter_t test_cases_amount) {
    use_color = runtime_config::color_output_requested();
    if (test_cases_amount > 0)
        output << "Running " << test_cases_amount << " test " << (test_cases_amount > 1 ? "cases" : "case")
               << "...\n";
}

void compiler_log_formatter::log_finish(std::ostream& ostr) { ostr.flush(); }

void compiler_log_formatter::log_build_info(std::ostream& output, bool log_build_info) {
    if (!log_build_info) return;
    output << "Platform: " << build_info::platform() << '\n'
           << "Compiler: " << build_info::compiler() << '\n'
           << "STL     : " << build_info::stl() << '\n'
           << "Vexil   : " << build_info::version() << std::endl;
}

void compiler_log_formatter::test_unit_start(std::ostream& output, test_unit const& tu) {
    scope_setcolor const c(use_color, output, term_attr::BRIGHT, term_color::BLUE);
    print_prefix(output, tu.file_name, tu.line_num);
    output << "Entering test " << tu.type_name << " \"" << tu.name << '"' << std::endl;
}

void compiler_log_formatter::test_unit_finish(std::ostream& output, test_unit const& tu, unsigned long elapsed) {
    scope_setcolor const c(use_color, output, term_attr::BRIGHT, term_color::BLUE);
    print_prefix(output, tu.file_name, tu.line_num);
    output << "Leaving test " << tu.type_name << " \"" << tu.name << '"';
    // elapsed is in microseconds and is shortened only when no digits are lost: 3000 prints "3ms",
    // 1500 prints "1500us", and 0 leaves the time out.
    if (elapsed > 0) {
        output << "; testing time: ";
        if (elapsed % 1000 == 0)
            output << elapsed / 1000 << "ms";
        else
            output << elapsed << "us";
    }
    output << std::endl;
}

// Prints the unit's full name, where the entering and leaving lines print just its own name.
void compiler_log_formatter::test_unit_skipped(std::ostream& output, test_unit const& tu, const_string reason) {
    scope_setcolor const c(use_color, output, term_attr::BRIGHT, term_color::YELLOW);
    print_prefix(output, tu.file_name, tu.line_num);
    output << "Test " << tu.type_name << " \"" << tu.full_name() << "\" is skipped because " << reason << std::endl;
}

// Leaves the line open: context frames start with their own line feed, and log_exception_finish
// writes the final one.
void compiler_log_formatter::log_exception_start(std::ostream& output, log_checkpoint_data const& checkpoint_data,
                                                 execution_exception const& ex) {
    execution_exception::location const& loc = ex.where();
    print_prefix(output, loc.file_name, loc.line_num);
    {
        // The inner block ends this colour scope before the checkpoint's line feed and prefix are
        // written.
        scope_setcolor const c(use_color, output, term_attr::UNDERLINE, term_color::RED);
        output << "fatal error: in \"";
        // The function recorded in the exception wins; without one the message names the running
        // unit or the set-up.
        if (!loc.function.is_empty())
            output << loc.function;
        else
            output << test_phase_identifier();
        output << "\": " << ex.what();
    }
    if (!checkpoint_data.file_name.is_empty()) {
        output << '\n';
        print_prefix(output, checkpoint_data.file_name, checkpoint_data.line_num);
        scope_setcolor const c(use_color, output, term_attr::BRIGHT, term_color::CYAN);
        output << "last checkpoint";
        if (!checkpoint_data.message.empty()) output << ": " << checkpoint_data.message;
    }
}

void compiler_log_formatter::log_exception_finish(std::ostream& output) { output << std::endl; }

// The colour set here must outlast this call, because the values arrive later through
// log_entry_value. A scope object would end it too early, so setcolor is used and each start needs
// its log_entry_finish. The prefix is written before the colour change and stays outside it.
void compiler_log_formatter::log_entry_start(std::ostream& output, log_entry_data const& entry_data,
                                             log_entry_types let) {
    switch (let) {
    case entry_info:
        print_prefix(output, entry_data.file_name, entry_data.line_num);
        setcolor(output, use_color, term_attr::BRIGHT, term_color::GREEN);
        output << "info: ";
        break;
    // Messages get neither a file prefix nor a label, so the line starts with the value itself.
    case entry_message:
        setcolor(output, use_color, term_attr::BRIGHT, term_color::CYAN);
        break;
    case entry_warning:
        print_prefix(output, entry_data.file_name, entry_data.line_num);
        setcolor(output, use_color, term_attr::BRIGHT, term_color::YELLOW);
        output << "warning: in \"" << test_phase_identifier() << "\": ";
        break;
    case entry_error:
        print_prefix(output, entry_data.file_name, entry_data.line_num);
        setcolor(output, use_color, term_attr::BRIGHT, term_color::RED);
        output << "error: in \"" << test_phase_identifier() << "\": ";
        break;
    case entry_fatal_error:
        print_prefix(output, entry_data.file_name, entry_data.line_num);
        setcolor(output, use_color, term_attr::UNDERLINE, term_color::RED);
        output << "fatal error: in \"" << test_phase_identifier() << "\": ";
        break;
    }
}

void compiler_log_formatter::log_entry_value(std::ostream& output, const_string value) { output << value; }

void compiler_log_formatter::log_entry_value(std::ostream& output, lazy_ostream const& value) { output << value; }

void compiler_log_formatter::log_entry_finish(std::ostream& output) {
    // Ends the colour from log_entry_start before the line feed, so that it does not run on into
    // the next line.
    setcolor(output, use_color);
    output << std::endl;
}

// An empty file name prints nothing, not even the line number; "a.cpp" with 12 gives "a.cpp:12: ".
void compiler_log_formatter::print_prefix(std::ostream& output, const_string file_name, std::size_t line_num) {
    if (file_name.is_empty()) return;
    output << file_name << ':' << line_num << ": ";
}

// entry_context_finish must get the same level as this call: the bracket opened here for
// log_message is closed there under the same test.
void compiler_log_formatter::entry_context_start(std::ostream& output, log_level l) {
    if (l == log_message)
        output << "\n[context:";
    else
        output << (l == log_success ? "\nAssertion" : "\nFailure") << " occurred in a following context:";
}

// The line feed comes before each frame, not after it, so the closing bracket or the end of the
// entry follows the last frame directly.
void compiler_log_formatter::log_entry_context(std::ostream& output, log_level, const_string context_descr) {
    output << "\n    " << context_descr;
}

void compiler_log_formatter::entry_context_finish(std::ostream& output, log_level l) {
    if (l == log_message) output << "]";
    // The frames end without a line feed or std::endl, so they are flushed explicitly.
    output.flush();
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
