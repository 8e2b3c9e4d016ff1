#ifndef VEXIL_TEST_SUPPORT_LAZY_OSTREAM_HPP
#define VEXIL_TEST_SUPPORT_LAZY_OSTREAM_HPP

#include <ostream>

namespace vexil {

// A deferred output expression: streaming a value into one yields a new
// expression referring to the previous one and to the value; nothing is
// formatted until the chain is printed.
class lazy_ostream {
public:
    virtual ~lazy_ostream() = default;
    virtual std::ostream& operator()(std::ostream& os) const { return os; }

    bool empty() const noexcept { return m_empty; }

    static lazy_ostream const& instance() {
        static lazy_ostream const s_instance;
        return s_instance;
    }

    template <typename T>
    class impl;

    template <typename T>
    impl<T> operator<<(T const& value) const { return impl<T>(*this, value); }

protected:
    explicit lazy_ostream(bool is_empty = true) noexcept : m_empty(is_empty) {}
    lazy_ostream(lazy_ostream const&) = default;

private:
    bool m_empty;
};

template <typename T>
class lazy_ostream::impl : public lazy_ostream {
public:
    impl(lazy_ostream const& prev, T const& value) noexcept : lazy_ostream(false), m_prev(prev), m_value(value) {}
    std::ostream& operator()(std::ostream& os) const override { return m_prev(os) << m_value; }

    template <typename U>
    lazy_ostream::impl<U> operator<<(U const& value) const { return lazy_ostream::impl<U>(*this, value); }

private:
    lazy_ostream const& m_prev;
    T const& m_value;
};

inline std::ostream& operator<<(std::ostream& os, lazy_ostream const& e) { return e(os); }

}  // namespace vexil

#endif
