#ifndef VEXIL_TEST_RUNTIME_PARSER_HPP
#define VEXIL_TEST_RUNTIME_PARSER_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/argument.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/runtime/parameter.hpp>
#include <vexil/test/support/const_string.hpp>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexil {
namespace runtime {
namespace cla {
namespace rt_cla_detail {

class parameter_trie;
using parameter_trie_ptr = std::shared_ptr<parameter_trie>;

// One node of the name trie of a prefix; the root stands for the empty name.
class VEXIL_TEST_API parameter_trie {
public:
    // The child for c, created when missing; it is owned by this node.
    parameter_trie& make_subtrie(char c);
    parameter_trie_ptr find_subtrie(char c) const;
    void add_candidate_id(parameter_cla_id const& id, basic_param_ptr const& param, bool final);

    std::map<char, parameter_trie_ptr> subtries;
    // Identities held by the parameters of the store the parser was built from.
    std::vector<parameter_cla_id const*> candidate_ids;
    basic_param_ptr unique_param;
    bool has_final_id = false;
};

}  // namespace rt_cla_detail

class VEXIL_TEST_API parser {
public:
    // The store must outlive the parser: the tries refer to its identities.
    parser(parameters_store const& parameters, const_string end_of_params = "--",
           const_string negation_prefix = "no_");

    // Moves the recognised arguments into store and removes the consumed
    // tokens from argv; returns the new argument count.
    int parse(int argc, char** argv, arguments_store& store);

    // Splits a token; false for the end-of-parameters marker.
    bool validate_token_format(const_string token, const_string& prefix, const_string& name,
                               const_string& separator, bool& negative_form) const;

    std::pair<parameter_cla_id, basic_param_ptr> locate_parameter(rt_cla_detail::parameter_trie_ptr const& root,
                                                                  const_string name, const_string token) const;

    void usage(std::ostream& os, const_string param_name = const_string(), bool use_color = true) const;
    void help(std::ostream& os, parameters_store const& parameters, const_string param_name = const_string(),
              bool use_color = true) const;
    void version(std::ostream& os) const;

    const_string program_name;
    std::string end_of_params;
    std::string negation_prefix;
    std::map<std::string, rt_cla_detail::parameter_trie_ptr> param_tries;

private:
    void build_trie(parameters_store const& parameters);
    basic_param_ptr find_by_name(const_string param_name) const;
};

}  // namespace cla
}  // namespace runtime
}  // namespace vexil

#endif
