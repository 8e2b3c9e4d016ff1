#include <vexil/test/unit_test_log_formatter.hpp>

#include "framework/passed_shortcut.hpp"

#include <ios>
#include <locale>
#include <sstream>
#include <string>

namespace vexil {
namespace unit_test {

namespace {

// One string stream serves every lazy value: building a stream costs more than
// most values. Each use starts from a fresh stream's format state; a value
// printed while another is (a printer that logs) gets a stream of its own.
struct lazy_value_buffer {
    std::ostringstream stream;
    bool in_use = false;
};

lazy_value_buffer& s_lazy_value_buffer() {
    static lazy_value_buffer buffer;
    return buffer;
}

}  // namespace

void unit_test_log_formatter::set_log_level(log_level new_log_level) {
    level_threshold = new_log_level;
    // A passed assertion may now have to be logged.
    framework::impl::passed_shortcut_revoke();
}

void unit_test_log_formatter::log_entry_value(std::ostream& ostr, lazy_ostream const& value) {
    lazy_value_buffer& buffer = s_lazy_value_buffer();
    if (buffer.in_use) {
        std::ostringstream s;
        value(s);
        std::string const text = s.str();
        log_entry_value(ostr, const_string(text));
        return;
    }

    struct release {
        lazy_value_buffer& b;
        ~release() { b.in_use = false; }
    } const guard{buffer};
    buffer.in_use = true;
    std::ostringstream& s = buffer.stream;
    s.str(std::string());
    s.clear();
    s.flags(std::ios_base::skipws | std::ios_base::dec);
    s.precision(6);
    s.width(0);
    s.fill(' ');
    if (s.getloc() != std::locale()) s.imbue(std::locale());
    value(s);
    std::string const text = s.str();
    log_entry_value(ostr, const_string(text));
}

}  // namespace unit_test
}  // namespace vexil
