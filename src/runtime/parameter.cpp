// Parameter definitions: names, flags, negation and the usage and help
// texts each parameter prints of itself.
#include <vexil/test/runtime/parameter.hpp>
#include <vexil/test/support/color.hpp>

#include "runtime/text.hpp"

#include <cctype>

namespace vexil {
namespace runtime {

namespace {

template <typename Pred>
bool all_of(const_string s, Pred pred) {
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}

// Counts the text alone; the prefix written before each line comes on top of it.
std::size_t const line_width = 80;

}  // namespace

bool is_prefix_char(char c) { return c == '-' || c == '/'; }

// The minus sign is left out, so a name ends where one appears. The cast is needed because
// std::isalnum is undefined for negative char values.
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '?' || c == '_';
}

bool is_separator_char(char c) { return c == '=' || c == ':' || c == ' ' || c == '\0'; }

// Breaks text at the last blank that fits. With 100 characters and blanks at 40 and 78, brk starts
// at 80, backs up to 78, and the first line is characters 0 to 77; the next pass skips the blank
// and writes the rest from 79. That closing piece gets no newline, so callers add their own.
std::ostream& commandline_pretty_print(std::ostream& os, const_string prefix, const_string text) {
    std::size_t const len = text.size();
    std::size_t pos = 0;
    while (pos < len) {
        while (pos < len && is_blank(text[pos])) ++pos;
        if (pos == len) break;

        if (pos + line_width < len) {
            std::size_t brk = pos + line_width;
            while (brk > pos && !is_blank(text[brk])) --brk;
            // A word longer than a line is cut at the line width.
            if (brk == pos) brk = pos + line_width;
            os << prefix << text.substr(pos, brk - pos) << '\n';
            pos = brk;
        } else {
            os << prefix << text.substr(pos);
            break;
        }
    }
    return os;
}

// ----------------------------------------------------------------------------

parameter_cla_id::parameter_cla_id(const_string prefix_, const_string tag_, const_string value_separator_,
                                   bool negatable_)
    : prefix(prefix_.str()), tag(tag_.str()), value_separator(value_separator_.str()), negatable(negatable_) {
    if (!all_of(prefix_, is_prefix_char))
        throw invalid_cla_id() << "Parameter " << tag_ << " has invalid characters in prefix.";
    if (!all_of(tag_, is_name_char))
        throw invalid_cla_id() << "Parameter " << tag_ << " has invalid characters in name.";
    // An empty separator passes: it is the stored form of a blank one, which add_cla_id_impl trims
    // before it gets here.
    if (!all_of(value_separator_, is_separator_char))
        throw invalid_cla_id() << "Parameter " << tag_ << " has invalid characters in value separator.";
}

// ----------------------------------------------------------------------------

basic_param::basic_param(const_string param_name, bool is_optional, bool is_repeatable, basic_modifiers const& m,
                         bool with_optional_value, bool with_default_value)
    : name(param_name.str()),
      description(m.m_description.value_or(std::string())),
      help_text(m.m_help.value_or(std::string())),
      env_var(m.m_env_var.value_or(std::string())),
      value_hint(m.m_value_hint.value_or(std::string())),
      optional(is_optional),
      repeatable(is_repeatable),
      has_optional_value(with_optional_value),
      has_default_value(with_default_value),
      callback(m.m_callback.value_or(callback_type())) {
    // The help identity plus a long and a short one: no regrowth while a parameter is declared.
    m_cla_ids.reserve(3);
    // Gives the parameter an identity under help_prefix, which parser::find_by_name searches. As
    // name becomes a tag here, a name with a character outside is_name_char makes construction
    // throw.
    add_cla_id_impl(help_prefix, name, ":", false, true);
}

basic_param::~basic_param() = default;

void basic_param::add_cla_id(const_string prefix, const_string tag, const_string value_separator) {
    add_cla_id_impl(prefix, tag, value_separator, false, true);
}

void basic_param::add_cla_id_impl(const_string prefix, const_string tag, const_string value_separator,
                                  bool negatable, bool validate_separator) {
    if (tag.is_empty()) throw invalid_cla_id() << "Parameter can't have an empty name.";
    if (prefix.is_empty()) throw invalid_cla_id() << "Parameter " << tag << " can't have an empty prefix.";
    // Tested before trimming, so that an omitted separator is refused while a single space is
    // accepted and stored as empty.
    if (value_separator.is_empty())
        throw invalid_cla_id() << "Parameter " << tag << " can't have an empty value separator.";

    const_string const separator = trim_blanks(value_separator);
    // A bare name followed by a space leaves open whether the next token is its value.
    // option::add_cla_id turns this check off, and the parser settles the question by looking at
    // the next token.
    if (validate_separator && separator.is_empty() && has_optional_value)
        throw invalid_cla_id() << "Parameter " << tag
                               << " with optional value attribute can't use space as value separator.";

    // The parser's tries keep the addresses of these elements, and growth of the vector moves
    // them, so add identities before a parser is built from the parameter.
    m_cla_ids.push_back(parameter_cla_id(prefix, tag, separator, negatable));
}

// Prints name, description and one line per command-line form. A negatable option with prefix --,
// tag color, separator = and negation prefix no_ comes out as --[no_]color[=<boolean value>] when
// it has no value hint.
void basic_param::usage(std::ostream& os, const_string negation_prefix, bool use_color) const {
    using namespace utils;
    os << "  ";
    {
        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::GREEN);
        os << name;
    }
    os << '\n';
    if (!description.empty()) {
        commandline_pretty_print(os, "    ", description);
        os << '\n';
    }
    for (parameter_cla_id const& id : m_cla_ids) {
        // This identity serves lookup by name, so it is not listed as a form.
        if (id.prefix == help_prefix) continue;
        os << "    " << id.prefix;
        cla_name_help(os, id.tag, id.negatable ? negation_prefix : const_string(), use_color);

        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::YELLOW);
        if (has_optional_value) os << '[';
        if (id.value_separator.empty())
            os << ' ';
        else
            os << id.value_separator;
        value_help(os);
        if (has_optional_value) os << ']';
        os << '\n';
    }
}

void basic_param::help(std::ostream& os, const_string negation_prefix, bool use_color) const {
    usage(os, negation_prefix, use_color);
    if (!help_text.empty()) {
        os << '\n';
        commandline_pretty_print(os, "  ", help_text);
    }
}

void basic_param::cla_name_help(std::ostream& os, const_string tag, const_string, bool) const { os << tag; }

void basic_param::value_help(std::ostream& os) const {
    if (value_hint.empty())
        os << "<value>";
    else
        os << value_hint;
}

// ----------------------------------------------------------------------------

modifiers<bool> option::with_flag_defaults(modifiers<bool> m) {
    // m is a copy, so the caller's modifiers stay as they were. The result goes to the base
    // constructor, while option takes its own m_default_value from the unchanged modifiers; both
    // fall back to false and have to stay in step.
    m.optional_value(true);
    if (!m.m_default_value.has()) m.default_value(false);
    return m;
}

option::option(const_string param_name, modifiers<bool> const& m)
    : basic_param(param_name, true, false, with_flag_defaults(m)),
      m_optional_value(true),
      m_default_value(m.m_default_value.value_or(false)) {}

void option::add_cla_id(const_string prefix, const_string tag, const_string value_separator, bool negatable) {
    add_cla_id_impl(prefix, tag, value_separator, negatable, false);
}

basic_param_ptr option::clone() const { return std::make_shared<option>(*this); }

// With negation prefix no_: --color gives true, --no_color false, --color=no goes through
// interpret_bool to false, and --no_color=yes throws. The empty token is handled apart because
// interpret_bool reads blank text as true, which would lose the negation.
void option::produce_argument(const_string token, bool negative_form, arguments_store& store) const {
    if (token.is_empty()) {
        store.set<bool>(name, negative_form ? !m_optional_value : m_optional_value);
        return;
    }
    if (negative_form)
        throw format_error(name) << "Can't set value to negative form of the argument.";
    store.set<bool>(name, interpret_bool(name, token));
}

void option::produce_default(arguments_store& store) const { store.set<bool>(name, m_default_value); }

void option::cla_name_help(std::ostream& os, const_string tag, const_string negation_prefix, bool use_color) const {
    if (!negation_prefix.is_empty()) {
        utils::scope_setcolor c(use_color, os, utils::term_attr::BRIGHT, utils::term_color::YELLOW);
        os << '[' << negation_prefix << ']';
    }
    os << tag;
}

void option::value_help(std::ostream& os) const {
    if (value_hint.empty())
        os << "<boolean value>";
    else
        os << value_hint;
}

// ----------------------------------------------------------------------------

void parameters_store::add(basic_param const& param) { add(param.clone()); }

// The key refers to the name inside the stored parameter, so the entry keeps its own key alive.
// emplace leaves an existing entry untouched, so after a duplicate_param the first definition
// still stands.
void parameters_store::add(basic_param_ptr param) {
    const_string const key(param->name);
    if (!m_parameters.emplace(key, param).second)
        throw duplicate_param() << "Parameter " << param->name << " is duplicate.";
}

}  // namespace runtime
}  // namespace vexil
