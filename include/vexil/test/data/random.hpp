#ifndef VEXIL_TEST_DATA_RANDOM_HPP
#define VEXIL_TEST_DATA_RANDOM_HPP

// random(min, max[, seed]): an endless dataset of uniformly distributed
// numbers in [min, max], limited by zipping it with a finite dataset. It has
// a seed of its own: the same numbers on every run of the same build, and
// the run's --random seed is neither used nor changed.

#include <vexil/test/data/dataset.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>

namespace vexil {
namespace unit_test {
namespace data {

template <typename T>
class random_dataset : public dataset<random_dataset<T>> {
    static_assert(std::is_arithmetic<T>::value && !std::is_same<T, bool>::value,
                  "random() draws integral or floating-point numbers");

public:
    using sample = std::tuple<T>;
    static constexpr std::size_t arity = 1;
    static constexpr std::uint32_t default_seed = 5489u;

    random_dataset(T min, T max, std::uint32_t seed) : m_min(min), m_max(max), m_seed(seed) {}

    std::size_t size() const { return infinite_size; }
    std::string problem() const { return m_max < m_min ? "random() with a maximum below its minimum" : std::string(); }

    class cursor {
    public:
        cursor(T min, T max, std::uint32_t seed) : m_engine(seed), m_distribution(min, max) { next(); }
        sample get() const { return sample(m_current); }
        void next() { m_current = m_distribution(m_engine); }

    private:
        using distribution = typename std::conditional<std::is_integral<T>::value, std::uniform_int_distribution<T>,
                                                       std::uniform_real_distribution<T>>::type;
        std::mt19937 m_engine;
        distribution m_distribution;
        T m_current;
    };
    cursor begin() const { return cursor(m_min, m_max, m_seed); }

private:
    T m_min;
    T m_max;
    std::uint32_t m_seed;
};

template <typename T>
random_dataset<T> random(T min, T max, std::uint32_t seed = random_dataset<T>::default_seed) {
    return random_dataset<T>(min, max, seed);
}

}  // namespace data
}  // namespace unit_test
}  // namespace vexil

#endif
