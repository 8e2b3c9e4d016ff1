#ifndef VEXIL_TEST_TESTS_UNIT_COMMON_RANDOM_TOKENS_HPP
#define VEXIL_TEST_TESTS_UNIT_COMMON_RANDOM_TOKENS_HPP

// Random argument vectors for the parser's robustness tests: fewer than
// max_count tokens, each of up to three pieces glued together.
#include <random>
#include <string>
#include <vector>

inline std::vector<std::string> random_tokens(std::mt19937& gen, std::vector<std::string> const& pieces,
                                              int max_count) {
    std::vector<std::string> tokens;
    int const n = static_cast<int>(gen() % static_cast<unsigned>(max_count));
    for (int i = 0; i < n; ++i) {
        std::string tok;
        int const k = static_cast<int>(gen() % 4);
        for (int j = 0; j < k; ++j) tok += pieces[gen() % pieces.size()];
        tokens.push_back(tok);
    }
    return tokens;
}

#endif
