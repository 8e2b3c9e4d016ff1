#include <vexil/test/unit_test_log_formatter.hpp>

#include <sstream>

namespace vexil {
namespace unit_test {

void unit_test_log_formatter::log_entry_value(std::ostream& ostr, lazy_ostream const& value) {
    std::ostringstream s;
    value(s);
    std::string const text = s.str();
    log_entry_value(ostr, const_string(text));
}

}  // namespace unit_test
}  // namespace vexil
