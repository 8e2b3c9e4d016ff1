#ifndef VEXIL_TEST_EXCEPTION_HPP
#define VEXIL_TEST_EXCEPTION_HPP

#include <vexil/test/config.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vexil {

// Base for exceptions that carry the place they were thrown from and, on
// request, further diagnostic lines. It is deliberately not derived from
// std::exception so that it can be mixed into any exception type; the execution
// monitor reports it with its full diagnostic text and its throw location.
class VEXIL_TEST_API exception {
public:
    exception() noexcept;
    exception(exception const&);
    exception& operator=(exception const&);
    virtual ~exception();

    // Unknown parts are null (file, function) or -1 (line).
    char const* throw_file() const noexcept { return m_throw_file; }
    int throw_line() const noexcept { return m_throw_line; }
    char const* throw_function() const noexcept { return m_throw_function; }

    // The texts must outlive the exception (VEXIL_THROW_EXCEPTION passes literals).
    exception& set_throw_location(char const* file, int line, char const* function) noexcept;

    // Attaches one diagnostic line, shown after the standard lines of
    // diagnostic_information().
    exception& add_diagnostic(std::string record);
    std::vector<std::string> const& diagnostics() const noexcept { return m_records; }

    // The verbose text, one line each (newline-terminated): the throw location,
    // "Dynamic exception type: <name>", "std::exception::what: <what()>" when the
    // object is also a std::exception, then every attached record.
    std::string diagnostic_information() const;

private:
    char const* m_throw_file;
    int m_throw_line;
    char const* m_throw_function;
    std::vector<std::string> m_records;
};

namespace detail {

// What VEXIL_THROW_EXCEPTION throws for a class that does not derive from
// vexil::exception: the original type with the location mixed in, so handlers
// for the original type still catch it.
template <typename E>
class exception_with_location : public E, public vexil::exception {
public:
    exception_with_location(E const& e, char const* file, int line, char const* function) : E(e) {
        set_throw_location(file, line, function);
    }
};

template <typename E>
[[noreturn]] void throw_with_location(E const& e, char const* file, int line, char const* function) {
    using T = typename std::decay<E>::type;
    if constexpr (std::is_base_of<vexil::exception, T>::value) {
        T copy(e);
        copy.set_throw_location(file, line, function);
        throw copy;
    } else if constexpr (std::is_class<T>::value && !std::is_final<T>::value) {
        throw exception_with_location<T>(e, file, line, function);
    } else {
        throw e;
    }
}

}  // namespace detail
}  // namespace vexil

// Throws e with the current file, line and function recorded.
#define VEXIL_THROW_EXCEPTION(e) ::vexil::detail::throw_with_location((e), __FILE__, __LINE__, __func__)

#endif
