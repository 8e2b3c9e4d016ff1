#ifndef VEXIL_TEST_SRC_RUNTIME_PARSER_TRIES_HPP
#define VEXIL_TEST_SRC_RUNTIME_PARSER_TRIES_HPP

#include <vexil/test/runtime/parameter.hpp>
#include <vexil/test/runtime/parser.hpp>

#include <string>

namespace vexil {
namespace runtime {
namespace cla {
namespace rt_cla_detail {

// A parser's tries built one prefix at a time, for a parser made over an
// empty store whose parameters are known not to conflict (the framework's own
// set): what a parse or an output does not walk is never built. The root of
// every prefix exists after add_trie_roots, so that a token with any other
// prefix is still told apart as foreign.
void add_trie_roots(parameters_store const& parameters, parser& p);
// Fills the trie of prefix, unless it is already filled or no identity uses the prefix.
void fill_trie(parameters_store const& parameters, parser& p, std::string const& prefix);

}  // namespace rt_cla_detail
}  // namespace cla
}  // namespace runtime
}  // namespace vexil

#endif
