// The formatter interface's shared parts: how a lazy value reaches a
// formatter, and the default level handling.
#include <vexil/test/unit_test_log_formatter.hpp>

#include "log/configuration_epoch.hpp"
#include "log/log_admission.hpp"

#include <ios>
#include <locale>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace vexil {
namespace unit_test {

namespace {

// A stream buffer that appends to a string the caller reuses: formatting a
// value then costs neither a fresh string nor a copy of the text.
class string_sink : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(char const* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

// One stream serves every lazy value: building a stream costs more than most
// values. Each use starts from a fresh stream's format state; a value printed
// while another is (a printer that logs) gets a stream of its own.
struct lazy_value_buffer {
    string_sink sink;
    std::ostream stream{&sink};
    bool in_use = false;
};

lazy_value_buffer& s_lazy_value_buffer() {
    static lazy_value_buffer buffer;
    return buffer;
}

}  // namespace

void ut_detail::prepare_lazy_values() { static_cast<void>(s_lazy_value_buffer()); }

void unit_test_log_formatter::set_log_level(log_level new_log_level) {
    level_threshold = new_log_level;
    // A passed assertion may now have to be logged.
    unit_test::ut_detail::configuration_changed();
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
        ~release() {
            // A huge value's buffer is not kept for the rest of the run.
            if (b.sink.text.capacity() > 65536) std::string().swap(b.sink.text);
            b.in_use = false;
        }
    } const guard{buffer};
    buffer.in_use = true;
    std::ostream& s = buffer.stream;
    buffer.sink.text.clear();
    s.clear();
    s.flags(std::ios_base::skipws | std::ios_base::dec);
    s.precision(6);
    s.width(0);
    s.fill(' ');
    if (s.getloc() != std::locale()) s.imbue(std::locale());
    value(s);
    log_entry_value(ostr, const_string(buffer.sink.text));
}

}  // namespace unit_test
}  // namespace vexil
