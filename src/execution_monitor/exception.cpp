// vexil::exception and vexil::system_error: exceptions that carry where they
// were thrown.
#include <vexil/test/exception.hpp>

#include "execution_monitor/error_reporting.hpp"
#include "execution_monitor/exception_description.hpp"

#include <exception>
#include <sstream>

namespace vexil {

// Carries a throw location and extra diagnostic records along with a thrown object, and renders
// them as text on demand. The setters return the object itself, so calls can be chained before the
// throw; the text is built only when asked for.
exception::exception() noexcept : m_throw_file(nullptr), m_throw_line(-1), m_throw_function(nullptr) {}
exception::exception(exception const&) = default;
exception& exception::operator=(exception const&) = default;
exception::~exception() = default;

exception& exception::set_throw_location(char const* file, int line, char const* function) noexcept {
    m_throw_file = file;
    m_throw_line = line;
    m_throw_function = function;
    return *this;
}

exception& exception::add_diagnostic(std::string record) {
    m_records.push_back(std::move(record));
    return *this;
}

std::string exception::diagnostic_information() const {
    std::ostringstream os;
    // Unknown only when all three parts are unset; with "a.cpp", 12 and "f" the else branch writes
    // "a.cpp(12): Throw in function f".
    if (!m_throw_file && m_throw_line == -1 && !m_throw_function) {
        os << "Throw location unknown (consider using VEXIL_THROW_EXCEPTION)\n";
    } else {
        if (m_throw_file) {
            os << m_throw_file;
            if (m_throw_line != -1)
                os << '(' << m_throw_line << "): ";
        }
        os << "Throw in function " << (m_throw_function ? m_throw_function : "(unknown)") << '\n';
    }
    os << "Dynamic exception type: " << detail::typeid_name(*this) << '\n';
    // A cross-cast: the thrown object may derive from std::exception beside this class. It yields
    // null, and the line is left out, when that base is absent or ambiguous.
    if (auto const* se = dynamic_cast<std::exception const*>(this))
        os << "std::exception::what: " << detail::safe_what(*se) << '\n';
    for (auto const& record : m_records)
        os << record << '\n';
    return os.str();
}

}  // namespace vexil
