#ifndef VEXIL_TEST_DATA_DATASET_HPP
#define VEXIL_TEST_DATA_DATASET_HPP

// Datasets for data-driven test cases: sequences of samples, each sample a
// tuple of values (one per variable of the case). Built from containers,
// ranges of numbers and random numbers, and combined with ^ (zip), * (grid)
// and + (join).
//
// A dataset is read once, in order, through a cursor, when the test tree is
// built: get() gives the current sample, next() moves to the following one.
// Datasets are built during static initialisation, where nothing may throw:
// problem() says what is wrong with one (sizes that do not combine), and the
// test tree reports it then as a set-up error naming the case.

#include <vexil/test/config.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {
namespace data {

// The size of an endless dataset.
constexpr std::size_t infinite_size = std::numeric_limits<std::size_t>::max();

// The common base of datasets: lets the combinators and the data-driven case
// macros tell a dataset from a plain container.
template <typename Derived>
struct dataset {
    using vexil_dataset_marker = void;  // seen by the data-driven case macros
    Derived const& self() const { return static_cast<Derived const&>(*this); }
};

template <typename T>
struct is_dataset : std::is_base_of<dataset<typename std::decay<T>::type>, typename std::decay<T>::type> {};

// ---------------------------------------------------------------------------
// make(): a container, an initializer list or one value

template <typename T>
class collection_dataset : public dataset<collection_dataset<T>> {
public:
    using sample = std::tuple<T>;
    static constexpr std::size_t arity = 1;

    explicit collection_dataset(std::vector<T> elements) : m_values(std::make_shared<std::vector<T>>(std::move(elements))) {}

    std::size_t size() const { return m_values->size(); }
    std::string problem() const { return std::string(); }

    class cursor {
    public:
        explicit cursor(std::shared_ptr<std::vector<T> const> elements) : m_values(std::move(elements)), m_index(0) {}
        sample get() const { return sample((*m_values)[m_index]); }
        void next() { ++m_index; }

    private:
        std::shared_ptr<std::vector<T> const> m_values;
        std::size_t m_index;
    };
    cursor begin() const { return cursor(m_values); }

private:
    std::shared_ptr<std::vector<T> const> m_values;
};

namespace ut_detail {

// Character strings are values, not ranges of characters.
template <typename T>
struct is_string : std::integral_constant<bool, std::is_same<T, std::string>::value ||
                                                    std::is_convertible<T const&, char const*>::value> {};

}  // namespace ut_detail

template <typename T>
collection_dataset<T> make(std::initializer_list<T> elements) {
    return collection_dataset<T>(std::vector<T>(elements));
}

// A dataset stays itself; a container gives one sample per element; any
// other value (a string too) gives a dataset of one.
template <typename T>
auto make(T const& v) {
    using value_t = typename std::decay<T>::type;
    if constexpr (is_dataset<value_t>::value) {
        return v;
    } else if constexpr (test_tools::tt_detail::printer_traits::is_range<value_t>::value && !ut_detail::is_string<value_t>::value) {
        using std::begin;
        using std::end;
        using element = typename std::decay<decltype(*begin(v))>::type;
        return collection_dataset<element>(std::vector<element>(begin(v), end(v)));
    } else if constexpr (std::is_array<T>::value) {
        return collection_dataset<std::string>(std::vector<std::string>{std::string(v)});
    } else {
        return collection_dataset<value_t>(std::vector<value_t>{v});
    }
}

// ---------------------------------------------------------------------------
// xrange(): numbers from begin (0) up to end, excluded, by step (1)

template <typename T>
class xrange_dataset : public dataset<xrange_dataset<T>> {
public:
    using sample = std::tuple<T>;
    static constexpr std::size_t arity = 1;

    xrange_dataset(T first, T last, T step)
        : m_first(first), m_last(last), m_step(step), m_size(count(first, last, step)) {}

    std::size_t size() const { return m_size; }
    std::string problem() const {
        if (!finite(m_first) || !finite(m_last) || !finite(m_step))
            return "xrange with a bound or a step that is not a finite number";
        return m_step == T(0) ? "xrange with a step of zero" : std::string();
    }

    class cursor {
    public:
        cursor(T first, T step) : m_first(first), m_step(step), m_index(0) {}
        // Computed from the index, so that a floating-point step does not accumulate errors.
        sample get() const { return sample(static_cast<T>(m_first + static_cast<T>(m_index) * m_step)); }
        void next() { ++m_index; }

    private:
        T m_first;
        T m_step;
        std::size_t m_index;
    };
    cursor begin() const { return cursor(m_first, m_step); }

private:
    // NaN compares false and an infinite bound never ends the count.
    static bool finite(T v) {
        if constexpr (std::is_floating_point<T>::value)
            return v >= std::numeric_limits<T>::lowest() && v <= std::numeric_limits<T>::max();
        else
            return true;
    }

    static std::size_t count(T first, T last, T step) {
        if (step == T(0) || !finite(first) || !finite(last) || !finite(step)) return 0;
        if (step > T(0) ? !(first < last) : !(last < first)) return 0;
        if constexpr (std::is_integral<T>::value) {
            auto const span = step > T(0) ? static_cast<unsigned long long>(last - first)
                                          : static_cast<unsigned long long>(first - last);
            auto const magnitude = step > T(0) ? static_cast<unsigned long long>(step)
                                               : static_cast<unsigned long long>(-step);
            return static_cast<std::size_t>((span + magnitude - 1) / magnitude);
        } else {
            std::size_t n = 0;
            while (step > T(0) ? first + static_cast<T>(n) * step < last : first + static_cast<T>(n) * step > last) ++n;
            return n;
        }
    }

    T m_first;
    T m_last;
    T m_step;
    std::size_t m_size;
};

template <typename T>
xrange_dataset<T> xrange(T last) {
    return xrange_dataset<T>(T(0), last, T(1));
}
template <typename T>
xrange_dataset<T> xrange(T first, T last) {
    return xrange_dataset<T>(first, last, T(1));
}
template <typename T>
xrange_dataset<T> xrange(T first, T last, T step) {
    return xrange_dataset<T>(first, last, step);
}

// ---------------------------------------------------------------------------
// Combinators

namespace ut_detail {

inline std::string size_text(std::size_t n) { return n == infinite_size ? "endless" : std::to_string(n); }

template <typename A, typename B>
std::string first_problem(A const& a, B const& b) {
    std::string p = a.problem();
    return p.empty() ? b.problem() : p;
}

}  // namespace ut_detail

// a ^ b: element i of each. Sizes must match; a dataset of one repeats; an
// endless one takes the other's size.
template <typename A, typename B>
class zip_dataset : public dataset<zip_dataset<A, B>> {
public:
    using sample = decltype(std::tuple_cat(std::declval<typename A::sample>(), std::declval<typename B::sample>()));
    static constexpr std::size_t arity = A::arity + B::arity;

    zip_dataset(A a, B b) : m_a(std::move(a)), m_b(std::move(b)) {}

    std::string problem() const {
        std::string p = ut_detail::first_problem(m_a, m_b);
        if (!p.empty()) return p;
        std::size_t const na = m_a.size(), nb = m_b.size();
        if (na == infinite_size && nb == infinite_size) return "zip (^) of two endless datasets";
        if (na != nb && na != 1 && nb != 1 && na != infinite_size && nb != infinite_size)
            return "zip (^) of datasets of different sizes (" + ut_detail::size_text(na) + " and " +
                   ut_detail::size_text(nb) + ")";
        return std::string();
    }

    std::size_t size() const {
        std::size_t const na = m_a.size(), nb = m_b.size();
        if (na == infinite_size) return nb;
        if (nb == infinite_size) return na;
        if (na == 1) return nb;
        return na;
    }

    class cursor {
    public:
        cursor(typename A::cursor a, typename B::cursor b, bool step_a, bool step_b)
            : m_a(std::move(a)), m_b(std::move(b)), m_step_a(step_a), m_step_b(step_b) {}
        sample get() const { return std::tuple_cat(m_a.get(), m_b.get()); }
        void next() {
            if (m_step_a) m_a.next();
            if (m_step_b) m_b.next();
        }

    private:
        typename A::cursor m_a;
        typename B::cursor m_b;
        bool m_step_a;
        bool m_step_b;
    };
    // A dataset of one zipped with a longer one is repeated, never advanced.
    cursor begin() const {
        std::size_t const n = size();
        return cursor(m_a.begin(), m_b.begin(), !(m_a.size() == 1 && n > 1), !(m_b.size() == 1 && n > 1));
    }

private:
    A m_a;
    B m_b;
};

// a * b: every combination, a's samples outer, b's inner.
template <typename A, typename B>
class grid_dataset : public dataset<grid_dataset<A, B>> {
public:
    using sample = decltype(std::tuple_cat(std::declval<typename A::sample>(), std::declval<typename B::sample>()));
    static constexpr std::size_t arity = A::arity + B::arity;

    grid_dataset(A a, B b) : m_a(std::move(a)), m_b(std::move(b)) {}

    std::string problem() const {
        std::string p = ut_detail::first_problem(m_a, m_b);
        if (p.empty() && (m_a.size() == infinite_size || m_b.size() == infinite_size))
            p = "grid (*) of an endless dataset";
        return p;
    }
    std::size_t size() const {
        return m_a.size() == infinite_size || m_b.size() == infinite_size ? infinite_size : m_a.size() * m_b.size();
    }

    class cursor {
    public:
        cursor(B const& b, typename A::cursor a)
            : m_b_set(&b), m_a(std::move(a)), m_b(b.begin()), m_index(0), m_b_size(b.size()) {}
        sample get() const { return std::tuple_cat(m_a.get(), m_b.get()); }
        void next() {
            if (++m_index == m_b_size) {
                m_index = 0;
                m_a.next();
                m_b = m_b_set->begin();
            } else {
                m_b.next();
            }
        }

    private:
        B const* m_b_set;
        typename A::cursor m_a;
        typename B::cursor m_b;
        std::size_t m_index;
        std::size_t m_b_size;
    };
    cursor begin() const { return cursor(m_b, m_a.begin()); }

private:
    A m_a;
    B m_b;
};

// a + b: a's samples, then b's. The samples must have the same types.
template <typename A, typename B>
class join_dataset : public dataset<join_dataset<A, B>> {
public:
    using sample = typename A::sample;
    static constexpr std::size_t arity = A::arity;
    static_assert(A::arity == B::arity, "a join (+) needs datasets with as many values per sample");

    join_dataset(A a, B b) : m_a(std::move(a)), m_b(std::move(b)) {}

    std::string problem() const {
        std::string p = ut_detail::first_problem(m_a, m_b);
        if (p.empty() && (m_a.size() == infinite_size || m_b.size() == infinite_size))
            p = "join (+) of an endless dataset";
        return p;
    }
    std::size_t size() const {
        return m_a.size() == infinite_size || m_b.size() == infinite_size ? infinite_size : m_a.size() + m_b.size();
    }

    class cursor {
    public:
        cursor(typename A::cursor a, typename B::cursor b, std::size_t a_size)
            : m_a(std::move(a)), m_b(std::move(b)), m_index(0), m_a_size(a_size) {}
        sample get() const { return m_index < m_a_size ? m_a.get() : sample(m_b.get()); }
        void next() {
            if (m_index++ < m_a_size)
                m_a.next();
            else
                m_b.next();
        }

    private:
        typename A::cursor m_a;
        typename B::cursor m_b;
        std::size_t m_index;
        std::size_t m_a_size;
    };
    cursor begin() const { return cursor(m_a.begin(), m_b.begin(), m_a.size()); }

private:
    A m_a;
    B m_b;
};

namespace ut_detail {

template <template <typename, typename> class Combined, typename A, typename B>
auto combine(A const& a, B const& b) {
    return Combined<decltype(make(a)), decltype(make(b))>(make(a), make(b));
}

}  // namespace ut_detail

// The operators take datasets on either side; a container or a value on one
// side becomes a dataset through make().
template <typename A, typename B, typename = std::enable_if_t<is_dataset<A>::value || is_dataset<B>::value>>
auto operator^(A const& a, B const& b) {
    return ut_detail::combine<zip_dataset>(a, b);
}

template <typename A, typename B, typename = std::enable_if_t<is_dataset<A>::value || is_dataset<B>::value>>
auto operator*(A const& a, B const& b) {
    return ut_detail::combine<grid_dataset>(a, b);
}

template <typename A, typename B, typename = std::enable_if_t<is_dataset<A>::value || is_dataset<B>::value>>
auto operator+(A const& a, B const& b) {
    return ut_detail::combine<join_dataset>(a, b);
}

}  // namespace data
}  // namespace unit_test
}  // namespace vexil

#endif
