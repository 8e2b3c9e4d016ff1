#ifndef VEXIL_TEST_RUNTIME_MODIFIER_HPP
#define VEXIL_TEST_RUNTIME_MODIFIER_HPP

// Named construction modifiers of runtime parameters. A parameter is built
// from a name and a modifier set written as a chain of named setters:
//
//     option(vxrt_show_progress, modifiers<bool>().description("...").env_var("..."))
//
// Every modifier knows whether it was given, so "absent" and "given with an
// empty or zero value" stay distinguishable.

#include <vexil/test/config.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace vexil {
namespace nfp {
namespace nfp_detail {

// Reading a modifier that is absent (never given, or withdrawn).
class VEXIL_TEST_API access_to_invalid_parameter : public std::exception {
public:
    char const* what() const noexcept override { return "access to invalid parameter"; }
};

}  // namespace nfp_detail

// One named value that may be present or absent.
template <typename T>
class named_value {
public:
    bool has() const noexcept { return m_present; }
    T const& get() const {
        if (!m_present) throw nfp_detail::access_to_invalid_parameter();
        return m_value;
    }
    // The value when present, otherwise the fallback.
    T value_or(T const& fallback) const { return m_present ? m_value : fallback; }
    void set(T v) {
        m_value = std::move(v);
        m_present = true;
    }
    void withdraw() {
        m_value = T();
        m_present = false;
    }

private:
    T m_value{};
    bool m_present = false;
};

}  // namespace nfp

namespace runtime {

using callback_type = unit_test::ut_detail::callback<void(const_string)>;

// The modifiers that do not depend on the parameter's value type.
class basic_modifiers {
public:
    nfp::named_value<std::string> m_description;
    nfp::named_value<std::string> m_env_var;
    nfp::named_value<std::string> m_help;
    nfp::named_value<std::string> m_value_hint;
    nfp::named_value<callback_type> m_callback;
};

template <typename T>
using enum_value_list = std::vector<std::pair<std::string, T>>;

// The full modifier set of a parameter with value type T (the element type for
// repeatable parameters).
template <typename T>
class modifiers : public basic_modifiers {
public:
    modifiers& description(const_string v) { return text(m_description, v); }
    modifiers& env_var(const_string v) { return text(m_env_var, v); }
    modifiers& help(const_string v) { return text(m_help, v); }
    modifiers& value_hint(const_string v) { return text(m_value_hint, v); }
    modifiers& callback(callback_type v) {
        m_callback.set(std::move(v));
        return *this;
    }
    modifiers& default_value(T v) {
        m_default_value.set(std::move(v));
        return *this;
    }
    modifiers& optional_value(T v) {
        m_optional_value.set(std::move(v));
        return *this;
    }
    modifiers& enum_values(enum_value_list<T> v) {
        m_enum_values.set(std::move(v));
        return *this;
    }

    nfp::named_value<T> m_default_value;
    nfp::named_value<T> m_optional_value;
    nfp::named_value<enum_value_list<T>> m_enum_values;

private:
    modifiers& text(nfp::named_value<std::string>& slot, const_string v) {
        slot.set(v.str());
        return *this;
    }
};

}  // namespace runtime
}  // namespace vexil

#endif
