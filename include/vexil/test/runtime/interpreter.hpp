/*
 * Turns the text of a parameter into a typed value, with one value_interpreter specialization per
 * supported kind of type. The primary template is only declared, so a type without a matching
 * specialization fails to compile. Each specialization is built from a modifier set and then asked
 * to interpret text under a parameter name, which serves for error messages. The bool and integer
 * versions hand the text to the shared interpret_ functions, while the enumeration version looks
 * it up in a table filled at construction.
 */
#ifndef VEXIL_TEST_RUNTIME_INTERPRETER_HPP
#define VEXIL_TEST_RUNTIME_INTERPRETER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/runtime/modifier.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace vexil {
namespace runtime {

// Text conversions shared by every interpreter; they throw format_error.
VEXIL_TEST_API bool interpret_bool(const_string param_name, const_string text);
VEXIL_TEST_API std::uint32_t interpret_uint32(const_string param_name, const_string text);
VEXIL_TEST_API std::uint64_t interpret_uint64(const_string param_name, const_string text);
// Drops spaces, tabs and newlines from both ends.
VEXIL_TEST_API const_string trim_blanks(const_string text);

// Converts text to a value of T. Enumerations use the enum_values names.
template <typename T, bool is_enum = false>
class value_interpreter;

// The text is taken as it is, blanks included, and copied, so the result stays valid after the
// viewed characters are gone.
template <>
class value_interpreter<std::string, false> {
public:
    // The modifiers are ignored; taking them lets generic code construct every specialization the
    // same way.
    explicit value_interpreter(modifiers<std::string> const& = modifiers<std::string>()) {}
    std::string interpret(const_string, const_string text) const { return text.str(); }
};

template <>
class value_interpreter<bool, false> {
public:
    explicit value_interpreter(modifiers<bool> const& = modifiers<bool>()) {}
    bool interpret(const_string param_name, const_string text) const { return interpret_bool(param_name, text); }
};

template <>
class value_interpreter<std::uint32_t, false> {
public:
    explicit value_interpreter(modifiers<std::uint32_t> const& = modifiers<std::uint32_t>()) {}
    std::uint32_t interpret(const_string param_name, const_string text) const {
        return interpret_uint32(param_name, text);
    }
};

template <>
class value_interpreter<std::uint64_t, false> {
public:
    explicit value_interpreter(modifiers<std::uint64_t> const& = modifiers<std::uint64_t>()) {}
    std::uint64_t interpret(const_string param_name, const_string text) const {
        return interpret_uint64(param_name, text);
    }
};

template <typename E>
class value_interpreter<E, true> {
public:
    // enum_values is mandatory: reading it when absent throws
    // nfp::nfp_detail::access_to_invalid_parameter.
    explicit value_interpreter(modifiers<E> const& m) {
        // emplace keeps the first entry of a repeated name: with {"a", 1} and {"a", 2}, "a" gives
        // 1. Several names may share one value.
        for (auto const& nv : m.m_enum_values.get()) m_name_to_value.emplace(nv.first, nv.second);
    }
    E interpret(const_string param_name, const_string text) const {
        // The match is exact: case counts, and blanks around the name are not dropped.
        auto found = m_name_to_value.find(text.str());
        if (found == m_name_to_value.end())
            throw format_error(param_name) << text << " is not a valid enumeration value name for parameter "
                                           << param_name << ".";
        return found->second;
    }

private:
    std::map<std::string, E> m_name_to_value;
};

}  // namespace runtime
}  // namespace vexil

#endif
