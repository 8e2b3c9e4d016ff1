#ifndef VEXIL_TEST_RUNTIME_PARAMETER_HPP
#define VEXIL_TEST_RUNTIME_PARAMETER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/argument.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/runtime/interpreter.hpp>
#include <vexil/test/runtime/modifier.hpp>
#include <vexil/test/support/const_string.hpp>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vexil {
namespace runtime {

enum args_amount { args_optional = 0, args_required = 1, args_repeatable = 2 };

// Prefix of the identity every parameter owns under its own name; used to
// look parameters up by name (help for one parameter, usage after an error).
constexpr char const help_prefix[] = "////";

// Character classes of command-line tokens.
VEXIL_TEST_API bool is_prefix_char(char c);
VEXIL_TEST_API bool is_name_char(char c);
VEXIL_TEST_API bool is_separator_char(char c);

// Writes text in lines of at most 80 characters, each preceded by prefix.
// The last line is left unterminated.
VEXIL_TEST_API std::ostream& commandline_pretty_print(std::ostream& os, const_string prefix, const_string text);

// One command-line identity of a parameter.
class VEXIL_TEST_API parameter_cla_id {
public:
    parameter_cla_id(const_string prefix, const_string tag, const_string value_separator, bool negatable);

    std::string prefix;
    std::string tag;
    std::string value_separator;  // empty: the value is the next token
    bool negatable;
};

class basic_param;
using basic_param_ptr = std::shared_ptr<basic_param>;

class VEXIL_TEST_API basic_param {
public:
    virtual ~basic_param();

    virtual basic_param_ptr clone() const = 0;
    virtual void produce_argument(const_string token, bool negative_form, arguments_store& store) const = 0;
    virtual void produce_default(arguments_store& store) const = 0;

    virtual void usage(std::ostream& os, const_string negation_prefix, bool use_color = true) const;
    virtual void help(std::ostream& os, const_string negation_prefix, bool use_color = true) const;
    virtual void cla_name_help(std::ostream& os, const_string tag, const_string negation_prefix,
                               bool use_color = true) const;
    virtual void value_help(std::ostream& os) const;

    void add_cla_id(const_string prefix, const_string tag, const_string value_separator);
    std::vector<parameter_cla_id> const& cla_ids() const { return m_cla_ids; }

    std::string name;
    std::string description;
    std::string help_text;
    std::string env_var;
    std::string value_hint;
    bool optional;
    bool repeatable;
    bool has_optional_value;
    bool has_default_value;
    callback_type callback;

protected:
    template <typename T>
    basic_param(const_string param_name, bool is_optional, bool is_repeatable, modifiers<T> const& m)
        : basic_param(param_name, is_optional, is_repeatable, m, m.m_optional_value.has(),
                      m.m_default_value.has() || is_repeatable) {}

    basic_param(const_string param_name, bool is_optional, bool is_repeatable, basic_modifiers const& m,
                bool with_optional_value, bool with_default_value);

    void add_cla_id_impl(const_string prefix, const_string tag, const_string value_separator, bool negatable,
                         bool validate_separator);

private:
    std::vector<parameter_cla_id> m_cla_ids;
};

// A boolean flag: always optional, "true" when given without a value.
class VEXIL_TEST_API option : public basic_param {
public:
    explicit option(const_string param_name, modifiers<bool> const& m = modifiers<bool>());

    // Options alone may be negatable and may use a space separator.
    void add_cla_id(const_string prefix, const_string tag, const_string value_separator, bool negatable = false);

    basic_param_ptr clone() const override;
    void produce_argument(const_string token, bool negative_form, arguments_store& store) const override;
    void produce_default(arguments_store& store) const override;
    void cla_name_help(std::ostream& os, const_string tag, const_string negation_prefix,
                       bool use_color = true) const override;
    void value_help(std::ostream& os) const override;

private:
    static modifiers<bool> with_flag_defaults(modifiers<bool> m);

    bool m_optional_value;
    bool m_default_value;
};

// Turns a token into a stored argument of a parameter.
template <typename T, bool is_enum, bool is_repeatable>
class argument_factory;

template <typename T, bool is_enum>
class argument_factory<T, is_enum, false> {
public:
    explicit argument_factory(modifiers<T> const& m)
        : m_interpreter(m), m_optional_value(m.m_optional_value.value_or(T())),
          m_default_value(m.m_default_value.value_or(T())) {}

    void produce_argument(const_string token, const_string name, arguments_store& store) const {
        store.set<T>(name, token.is_empty() ? m_optional_value : m_interpreter.interpret(name, token));
    }
    void produce_default(const_string name, arguments_store& store) const { store.set<T>(name, m_default_value); }

private:
    value_interpreter<T, is_enum> m_interpreter;
    T m_optional_value;
    T m_default_value;
};

template <typename T, bool is_enum>
class argument_factory<T, is_enum, true> {
public:
    explicit argument_factory(modifiers<T> const& m) : m_interpreter(m) {}

    void produce_argument(const_string token, const_string name, arguments_store& store) const {
        T value = m_interpreter.interpret(name, token);
        if (store.has(name))
            store.get<std::vector<T>>(name).push_back(std::move(value));
        else
            store.set<std::vector<T>>(name, std::vector<T>(1, std::move(value)));
    }
    void produce_default(const_string name, arguments_store& store) const {
        store.set<std::vector<T>>(name, std::vector<T>());
    }

private:
    value_interpreter<T, is_enum> m_interpreter;
};

// A parameter with a value of ValueType; a repeatable one stores a list.
// Arguments are stored under the parameter's own name, so produce_* must be
// called on a parameter that outlives the arguments store (the copy held by a
// parameters_store).
template <typename ValueType, args_amount amount = args_optional, bool is_enum = false>
class parameter : public basic_param {
public:
    explicit parameter(const_string param_name, modifiers<ValueType> const& m = modifiers<ValueType>())
        : basic_param(param_name, amount != args_required, amount == args_repeatable, checked(param_name, m)),
          m_arg_factory(m) {}

    basic_param_ptr clone() const override { return std::make_shared<parameter>(*this); }
    void produce_argument(const_string token, bool, arguments_store& store) const override {
        m_arg_factory.produce_argument(token, name, store);
    }
    void produce_default(arguments_store& store) const override {
        if (has_default_value) m_arg_factory.produce_default(name, store);
    }

private:
    static modifiers<ValueType> const& checked(const_string param_name, modifiers<ValueType> const& m) {
        if (amount == args_repeatable && m.m_optional_value.has())
            throw invalid_param_spec() << "Parameter " << param_name << " is repeatable and can't have optional_value.";
        return m;
    }

    argument_factory<ValueType, is_enum, amount == args_repeatable> m_arg_factory;
};

// A parameter whose values are named enumerators (enum_values is mandatory).
template <typename EnumType, args_amount amount = args_optional>
class enum_parameter : public parameter<EnumType, amount, true> {
public:
    enum_parameter(const_string param_name, modifiers<EnumType> const& m)
        : parameter<EnumType, amount, true>(param_name, m) {
        for (auto const& nv : m.m_enum_values.get()) valid_names.push_back(nv.first);
    }

    basic_param_ptr clone() const override { return std::make_shared<enum_parameter>(*this); }
    void value_help(std::ostream& os) const override {
        if (!this->value_hint.empty()) {
            os << this->value_hint;
            return;
        }
        os << '<';
        for (std::size_t i = 0; i < valid_names.size(); ++i) os << (i ? "|" : "") << valid_names[i];
        os << '>';
    }

    std::vector<std::string> valid_names;  // declaration order, duplicates kept
};

// Plain lexicographic order of names ('_' sorts before letters).
struct VEXIL_TEST_API lg_compare {
    bool operator()(const_string a, const_string b) const noexcept {
        return std::string_view(a) < std::string_view(b);
    }
};

class VEXIL_TEST_API parameters_store {
public:
    using storage_type = std::map<const_string, basic_param_ptr, lg_compare>;

    // Stores a copy of the parameter; a second one with the same name is refused.
    void add(basic_param const& param);
    // Takes the parameter itself instead of a copy.
    void add(basic_param_ptr param);
    storage_type const& all() const { return m_parameters; }
    bool is_empty() const { return m_parameters.empty(); }

private:
    storage_type m_parameters;
};

}  // namespace runtime
}  // namespace vexil

#endif
