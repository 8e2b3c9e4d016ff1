/*
 * Turns a command line into typed arguments and prints the usage, help and version texts. The
 * constructor files each parameter tag, character by character, in a trie chosen by its prefix;
 * parse then splits a token into prefix, name, separator and value, finds the parameter in that
 * trie and has it store its value. Recognised tokens are removed from argv, while foreign ones
 * stay in it. The same name search serves help on a single parameter. parse also records the
 * program name, so the printed texts show an empty one until it has run.
 */
#include <vexil/test/runtime/parser.hpp>
#include <vexil/test/support/build_info.hpp>
#include <vexil/test/support/color.hpp>

#include "runtime/parser_tries.hpp"
#include "runtime/standard_streams.hpp"

#include <algorithm>

using vexil::detail::standard_error;

namespace vexil {
namespace runtime {
namespace cla {

namespace rt_cla_detail {

parameter_trie& parameter_trie::make_subtrie(char c) {
    parameter_trie_ptr& child = subtries[c];
    if (!child) child = std::make_shared<parameter_trie>();
    return *child;
}

parameter_trie_ptr parameter_trie::find_subtrie(char c) const {
    auto found = subtries.find(c);
    return found == subtries.end() ? parameter_trie_ptr() : found->second;
}

// Counts id among the tags that pass through or end at this node. A tag may neither equal nor
// begin another under the same prefix: with log and log_level, the node for g is refused to the
// second, whichever came first. The address of id is kept, so it must stay in place as long as the
// trie is in use.
void parameter_trie::add_candidate_id(parameter_cla_id const& id, basic_param_ptr const& param, bool final) {
    if (has_final_id || (final && !candidate_ids.empty()))
        throw conflicting_param() << "Parameter cla id " << id.tag << " conflicts with the parameter cla id "
                                  << candidate_ids.back()->tag;
    has_final_id = final;
    candidate_ids.push_back(&id);
    // unique_param is set only while a single tag runs through the node, which is what makes an
    // abbreviation usable. With random and report, r has two candidates and no unique parameter,
    // while ra leads to random alone.
    if (candidate_ids.size() == 1)
        unique_param = param;
    else
        unique_param.reset();
}

namespace {

// Each node on the way receives the identity, not just the last, so that every abbreviation knows
// its candidates; only the node of the last character is marked final.
void add_to_trie(parameter_trie& root, parameter_cla_id const& id, basic_param_ptr const& param) {
    // Walked by plain pointer: the nodes are owned by their parents.
    parameter_trie* node = &root;
    for (std::size_t i = 0; i < id.tag.size(); ++i) {
        node = &node->make_subtrie(id.tag[i]);
        node->add_candidate_id(id, param, i + 1 == id.tag.size());
    }
}

}  // namespace

// Creates an empty root per prefix, which is enough to recognise the prefix; fill_trie can add the
// tags of one prefix later.
void add_trie_roots(parameters_store const& parameters, parser& p) {
    for (auto const& entry : parameters.all())
        for (parameter_cla_id const& id : entry.second->cla_ids()) {
            parameter_trie_ptr& root = p.param_tries[id.prefix];
            if (!root) root = std::make_shared<parameter_trie>();
        }
}

// Does nothing for an unknown prefix or a root already filled, so a repeated call does not add a
// tag twice, which add_candidate_id would refuse.
void fill_trie(parameters_store const& parameters, parser& p, std::string const& prefix) {
    auto const root = p.param_tries.find(prefix);
    // A filled root has a child: no identity has an empty tag.
    if (root == p.param_tries.end() || !root->second->subtries.empty()) return;
    for (auto const& entry : parameters.all())
        for (parameter_cla_id const& id : entry.second->cla_ids())
            if (id.prefix == prefix) add_to_trie(*root->second, id, entry.second);
}

}  // namespace rt_cla_detail

using rt_cla_detail::parameter_trie;
using rt_cla_detail::parameter_trie_ptr;

namespace {

template <typename Pred>
bool all_of(const_string s, Pred pred) {
    return std::all_of(s.begin(), s.end(), pred);
}

template <typename Pred>
const_string leading_run(const_string s, Pred pred) {
    std::size_t n = 0;
    while (n < s.size() && pred(s[n])) ++n;
    return s.substr(0, n);
}

const_string basename_of(const_string path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (path[i - 1] == '/' || path[i - 1] == '\\') return path.substr(i);
    return path;
}

void foreign_token_warning(const_string token, const_string program_name) {
    std::ostream& err = standard_error();
    err << "Vexil.Test WARNING: token \"" << token << "\" does not correspond to the Vexil.Test argument \n"
        << "                    and should be placed after all Vexil.Test arguments and the -- separator.\n"
        << "                    For example: " << program_name << " --random -- " << token << "\n";
}

}  // namespace

parser::parser(parameters_store const& parameters, const_string end_of_params_, const_string negation_prefix_)
    : end_of_params(end_of_params_.str()), negation_prefix(negation_prefix_.str()) {
    // Empty strings pass both checks and turn the feature off: an empty marker never equals the
    // non-empty prefix it is compared with, and an empty negation prefix is ruled out before it is
    // matched.
    if (!all_of(end_of_params_, is_prefix_char))
        throw invalid_cla_id() << "End of parameters indicator can only consist of prefix characters.";
    if (!all_of(negation_prefix_, is_name_char))
        throw invalid_cla_id() << "Negation prefix can only consist of prefix characters.";
    build_trie(parameters);
}

void parser::build_trie(parameters_store const& parameters) {
    for (auto const& entry : parameters.all()) {
        basic_param_ptr const& param = entry.second;
        for (parameter_cla_id const& id : param->cla_ids()) {
            parameter_trie_ptr& root = param_tries[id.prefix];
            if (!root) root = std::make_shared<parameter_trie>();
            rt_cla_detail::add_to_trie(*root, id, param);
        }
    }
}

// Returns false only for the end marker. A token without a prefix counts as valid and leaves name,
// separator and negative_form untouched, so the caller has to initialise them. With a negation
// prefix of no_, --no_color=1 yields the prefix --, the name color, the separator = and
// negative_form true.
bool parser::validate_token_format(const_string token, const_string& prefix, const_string& name,
                                   const_string& separator, bool& negative_form) const {
    prefix = leading_run(token, is_prefix_char);
    if (prefix.is_empty()) return true;

    const_string rest = token.substr(prefix.size());
    name = leading_run(rest, is_name_char);
    if (name.is_empty()) {
        // The marker's prefix with no name ends the parameters, whatever follows
        // it ("--=", "--=x"): the tokens after it belong to the test module.
        if (prefix == end_of_params) return false;
        throw format_error() << "Invalid format for an actual argument " << token;
    }

    separator = leading_run(rest.substr(name.size()), is_separator_char);

    // Any name that starts with the negation prefix is read as negated, so a tag that itself
    // begins with it could not be reached by its full name on the command line.
    negative_form = !negation_prefix.empty() && name.starts_with(negation_prefix);
    if (negative_form) name.trim_left(negation_prefix.size());
    return true;
}

// Follows name down from root and accepts any abbreviation that leaves one candidate. From the
// first mismatch on, it follows a set of near matches instead, merely to collect suggestions for
// the exception.
std::pair<parameter_cla_id, basic_param_ptr> parser::locate_parameter(parameter_trie_ptr const& root,
                                                                      const_string name, const_string token) const {
    parameter_trie_ptr current = root;
    std::vector<parameter_trie_ptr> typos;

    for (char c : name) {
        if (current) {
            if (parameter_trie_ptr child = current->find_subtrie(c)) {
                current = child;
                continue;
            }
            // First mismatch: a wrong, a missing or an extra character.
            for (auto const& sub : current->subtries) {
                // For rndom against the tag random, n fails below r. The near matches are the a
                // node (wrong character), its child n (missing character) and r itself (extra
                // character); only the n node can follow d, o and m, so random is suggested.
                typos.push_back(sub.second);
                if (parameter_trie_ptr grandchild = sub.second->find_subtrie(c)) typos.push_back(grandchild);
            }
            typos.push_back(current);
            current.reset();
        } else {
            // The rest of the name has to match exactly from here, so just one typo is bridged.
            std::vector<parameter_trie_ptr> next;
            for (auto const& t : typos)
                if (parameter_trie_ptr child = t->find_subtrie(c)) next.push_back(child);
            typos.swap(next);
        }
    }

    if (!current) {
        std::vector<parameter_cla_id const*> taken;
        std::vector<std::string> suggestions;
        for (auto const& t : typos) {
            // A node shared by several tags is too vague to suggest. Several surviving nodes can
            // lead to the same identity, hence the check against taken.
            if (t->candidate_ids.size() >= 2) continue;
            for (parameter_cla_id const* id : t->candidate_ids) {
                if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
                taken.push_back(id);
                suggestions.push_back(id->tag);
            }
        }
        throw unrecognized_param(std::move(suggestions)) << "An unrecognized parameter in the argument " << token;
    }

    if (current->candidate_ids.size() >= 2) {
        std::vector<std::string> candidates;
        for (parameter_cla_id const* id : current->candidate_ids) candidates.push_back(id->tag);
        throw ambiguous_param(std::move(candidates)) << "An ambiguous parameter name in the argument " << token;
    }

    // An empty name (a prefix followed by the negation prefix alone) stops at
    // the root, which names no parameter.
    if (current->candidate_ids.empty() || !current->unique_param)
        throw unrecognized_param(std::vector<std::string>()) << "An unrecognized parameter in the argument " << token;

    return std::make_pair(*current->candidate_ids.back(), current->unique_param);
}

// Returns the new argument count. With -- as the end marker and the arguments program,
// --log_level=all, foo, --, bar, the first option is stored and removed, foo draws a warning and
// stays, and -- is removed and ends the loop. That leaves program, foo, bar and a count of 3.
int parser::parse(int argc, char** argv, arguments_store& store) {
    program_name = const_string();
    if (argc <= 0 || argv == nullptr) return argc < 0 ? 0 : argc;
    program_name = basename_of(const_string(argv[0]));

    int const original_count = argc;
    int count = argc;
    int i = 1;
    auto current = [&]() -> const_string { return i < count ? const_string(argv[i]) : const_string(); };
    // Moves the later pointers down one place, so that i then names the next token. The text
    // itself does not move, so token, rest and value stay valid.
    auto consume = [&]() {
        for (int k = i; k + 1 < count; ++k) argv[k] = argv[k + 1];
        --count;
    };

    while (i < count) {
        const_string const token = current();
        const_string prefix, name, separator;
        bool negative = false;
        if (!validate_token_format(token, prefix, name, separator, negative)) {
            consume();
            break;
        }

        auto root = param_tries.find(prefix.str());
        if (root == param_tries.end()) {
            foreign_token_warning(token, program_name);
            ++i;
            continue;
        }

        const_string rest = token.substr(prefix.size());
        std::pair<parameter_cla_id, basic_param_ptr> const located = locate_parameter(root->second, name, rest);
        parameter_cla_id const& id = located.first;
        basic_param const& param = *located.second;

        if (negative) {
            if (!id.negatable)
                throw format_error(param.name) << "Parameter tag " << id.tag << " is not negatable.";
            // validate_token_format cut the negation prefix from name but not from rest, so it
            // goes here, before the name is cut by its length: no_color=1 becomes color=1, then
            // =1.
            rest.trim_left(negation_prefix.size());
        }
        rest.trim_left(name.size());

        const_string value;
        bool next_is_parameter = false;
        // A separator in the token, or a mandatory value, calls for exactly the separator the tag
        // declares. --log_level=all gives its value at once; when nothing follows the separator,
        // the next token becomes the value.
        if (!separator.is_empty() || !param.has_optional_value) {
            if (separator != id.value_separator)
                throw format_error(param.name) << "Invalid separator for the parameter " << param.name
                                               << " in the argument " << token;
            rest.trim_left(separator.size());
            value = rest;
            if (value.is_empty()) {
                consume();
                value = current();
            }
            if (value.is_empty())
                throw format_error(param.name) << "Missing an argument value for the parameter " << param.name
                                               << " in the argument " << current();
        } else if (id.value_separator.empty()) {
            if (!rest.is_empty()) {
                value = rest;
            } else {
                // The flag goes first, so that current() is the token after it. A token recognised
                // as a parameter is left in place, and the value stays empty.
                consume();
                if (i < count) {
                    const_string next_prefix, next_name, next_separator;
                    bool next_negative = false;
                    next_is_parameter =
                        validate_token_format(current(), next_prefix, next_name, next_separator, next_negative) &&
                        param_tries.find(next_prefix.str()) != param_tries.end();
                    if (!next_is_parameter) value = current();
                }
            }
        }

        if (store.has(param.name) && !param.repeatable)
            throw duplicate_arg(param.name) << "Duplicate argument value for the parameter " << param.name
                                            << " in the argument " << current();

        param.produce_argument(value, negative, store);

        // What stands at i now is the argument itself or the following token that supplied its
        // value, and either is used up. i equals count when an optional flag came last and has
        // already been removed.
        if (i < count && !next_is_parameter) consume();
    }

    // Keep argv terminated like a program's argument vector, so that code
    // walking it up to the null entry does not see shifted duplicates.
    if (count < original_count) argv[count] = nullptr;
    return count;
}

// Searches the tags under help_prefix, so param_name is given without its prefix and may be
// abbreviated.
basic_param_ptr parser::find_by_name(const_string param_name) const {
    auto root = param_tries.find(help_prefix);
    if (root == param_tries.end())
        throw unrecognized_param(std::vector<std::string>()) << "An unrecognized parameter in the argument ";
    return locate_parameter(root->second, param_name, const_string()).second;
}

// With a name, prints that parameter's usage, otherwise the general synopsis; both end with the
// hint on --help. An unknown or ambiguous name throws before anything is written.
void parser::usage(std::ostream& os, const_string param_name, bool use_color) const {
    using namespace utils;
    if (!param_name.is_empty()) {
        find_by_name(param_name)->usage(os, negation_prefix, true);
    } else {
        os << "\n  The program '" << program_name << "' is a Vexil.Test module containing unit tests.";
        {
            scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::ORIGINAL);
            os << "\n\n  Usage\n    ";
        }
        {
            scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::GREEN);
            os << program_name << " [Vexil.Test argument]... ";
        }
        if (!end_of_params.empty()) {
            scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::YELLOW);
            os << '[' << end_of_params << " [custom test module argument]...]";
        }
    }

    os << "\n\n  Use\n      ";
    {
        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::GREEN);
        os << program_name << " --help";
    }
    os << "\n  or  ";
    {
        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::GREEN);
        os << program_name << " --help=<parameter name>";
    }
    os << "\n  for detailed help on Vexil.Test parameters.\n";
}

void parser::help(std::ostream& os, parameters_store const& parameters, const_string param_name,
                  bool use_color) const {
    using namespace utils;
    if (!param_name.is_empty()) {
        find_by_name(param_name)->help(os, negation_prefix, use_color);
        return;
    }

    usage(os, const_string(), use_color);
    os << "\n\n";
    {
        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::ORIGINAL);
        os << "  Command line flags:\n";
    }
    commandline_pretty_print(
        os, "   ",
        "The command line flags of Vexil.Test are listed below. All parameters are optional. You can specify "
        "parameter value either as a command line argument or as a value of its corresponding environment "
        "variable. If a flag is specified as a command line argument and an environment variable at the same "
        "time, the command line takes precedence. The command line argument support name guessing, and works "
        "with shorter names as long as those are not ambiguous.");
    if (!end_of_params.empty()) {
        os << "\n\n   All the arguments after the '";
        {
            scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::YELLOW);
            os << end_of_params;
        }
        os << "' are ignored by Vexil.Test.";
    }
    {
        scope_setcolor c(use_color, os, term_attr::BRIGHT, term_color::ORIGINAL);
        os << "\n\n  Environment variables:\n";
    }
    commandline_pretty_print(
        os, "   ",
        "Every argument listed below may also be set by a corresponding environmentvariable. For an argument "
        "'--argument_x=<value>', the corresponding environment variable is 'VEXIL_TEST_ARGUMENT_X=value");
    os << "\n\n  The following parameters are supported:\n";
    for (auto const& entry : parameters.all()) {
        os << '\n';
        entry.second->usage(os, negation_prefix, use_color);
    }
}

// The flush hands the text on at once, so that it does not depend on later output or an orderly
// exit.
void parser::version(std::ostream& os) const {
    os << "Vexil.Test module "
       << "in executable '" << program_name << "'\n"
       << "Compiled from Vexil version " << build_info::version() << " with "
       << "dynamic linking to"
       << " Vexil.Test\n"
       << "- Compiler: " << build_info::compiler() << '\n'
       << "- Platform: " << build_info::platform() << '\n'
       << "- STL     : " << build_info::stl() << '\n'
       << std::flush;
}

}  // namespace cla
}  // namespace runtime
}  // namespace vexil
