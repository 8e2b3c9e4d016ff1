/*
 * Describes text by two pointers, to its first character and one past its last, without owning it
 * or needing a terminator. Constructors reduce strings, C strings and ranges to that pair;
 * trimming, clearing and substr only move pointers, and str() makes an owning copy. Default, null
 * and cleared views point at one shared zero character. The built-in order compares lengths first,
 * so code that wants dictionary order has to convert to string_view, as lg_compare does.
 */
#ifndef VEXIL_TEST_SUPPORT_CONST_STRING_HPP
#define VEXIL_TEST_SUPPORT_CONST_STRING_HPP

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace vexil {

// Non-owning view over constant characters. Whoever stores one relies on the
// text outliving it.
template <typename CharT>
class basic_cstring {
public:
    using value_type = typename std::remove_const<CharT>::type;
    using pointer = CharT*;
    using iterator = CharT*;
    using size_type = std::size_t;
    using std_string = std::basic_string<value_type>;

    // The largest size_type: substr cuts it down to what remains, and find returns it for "not
    // found".
    static constexpr size_type npos = static_cast<size_type>(-1);

    constexpr basic_cstring() noexcept : m_begin(empty_text()), m_end(m_begin) {}
    basic_cstring(std_string const& s) noexcept : m_begin(s.data()), m_end(s.data() + s.size()) {}
    // A null pointer gives an empty view; otherwise the text must end in a zero character, which
    // is not counted.
    basic_cstring(pointer s) noexcept : m_begin(s ? s : empty_text()), m_end(m_begin + (s ? length_of(s) : 0)) {}
    // Nothing is scanned or checked here: the n characters must exist, and zeros among them count
    // as text.
    constexpr basic_cstring(pointer b, size_type n) noexcept : m_begin(b), m_end(b + n) {}
    constexpr basic_cstring(pointer b, pointer e) noexcept : m_begin(b), m_end(e) {}
    basic_cstring(std::basic_string_view<value_type> v) noexcept : m_begin(v.data()), m_end(v.data() + v.size()) {}

    constexpr iterator begin() const noexcept { return m_begin; }
    constexpr iterator end() const noexcept { return m_end; }
    constexpr pointer data() const noexcept { return m_begin; }
    constexpr size_type size() const noexcept { return static_cast<size_type>(m_end - m_begin); }
    constexpr bool is_empty() const noexcept { return m_begin == m_end; }
    constexpr bool empty() const noexcept { return m_begin == m_end; }
    // The index is not checked and must be below size(); front and back likewise need a view that
    // is not empty.
    constexpr value_type operator[](size_type i) const noexcept { return m_begin[i]; }
    value_type front() const noexcept { return *m_begin; }
    value_type back() const noexcept { return *(m_end - 1); }

    void clear() noexcept { m_begin = m_end = empty_text(); }
    basic_cstring substr(size_type pos, size_type n = npos) const noexcept {
        // Clamping pos first keeps size() - pos from wrapping below zero. On "abcde", substr(3,
        // 10) cuts n to 2 and gives "de", and substr(9) gives an empty view at the end.
        if (pos > size()) pos = size();
        if (n > size() - pos) n = size() - pos;
        return basic_cstring(m_begin + pos, n);
    }
    // Drops n characters from the front (all when fewer remain).
    basic_cstring& trim_left(size_type n) noexcept {
        m_begin += (n > size() ? size() : n);
        return *this;
    }
    basic_cstring& trim_right(size_type n) noexcept {
        m_end -= (n > size() ? size() : n);
        return *this;
    }
    // The length test comes first so that compare never reads past this view. An empty prefix
    // matches any text.
    bool starts_with(basic_cstring p) const noexcept {
        return p.size() <= size() && std::char_traits<value_type>::compare(m_begin, p.m_begin, p.size()) == 0;
    }
    bool ends_with(basic_cstring p) const noexcept {
        return p.size() <= size() && std::char_traits<value_type>::compare(m_end - p.size(), p.m_begin, p.size()) == 0;
    }
    // Returns an offset from begin(); an empty p is found at 0.
    size_type find(basic_cstring p) const noexcept {
        if (p.size() > size()) return npos;
        std::basic_string_view<value_type> v(m_begin, size());
        auto r = v.find(std::basic_string_view<value_type>(p.m_begin, p.size()));
        return r == std::basic_string_view<value_type>::npos ? npos : r;
    }
    std_string str() const { return std_string(m_begin, m_end); }
    operator std::basic_string_view<value_type>() const noexcept { return {m_begin, size()}; }

    friend bool operator==(basic_cstring a, basic_cstring b) noexcept {
        // Equal sizes are established before compare, which reads a.size() characters from both
        // sides.
        return a.size() == b.size() && std::char_traits<value_type>::compare(a.m_begin, b.m_begin, a.size()) == 0;
    }
    friend bool operator!=(basic_cstring a, basic_cstring b) noexcept { return !(a == b); }
    friend bool operator==(basic_cstring a, pointer b) noexcept { return a == basic_cstring(b); }
    friend bool operator!=(basic_cstring a, pointer b) noexcept { return !(a == basic_cstring(b)); }
    friend bool operator==(basic_cstring a, std_string const& b) noexcept { return a == basic_cstring(b); }
    friend bool operator!=(basic_cstring a, std_string const& b) noexcept { return !(a == basic_cstring(b)); }
    // Ordering: first by length, then by characters.
    friend bool operator<(basic_cstring a, basic_cstring b) noexcept {
        // So "z" sorts before "ab", since 1 < 2, while string_view puts "ab" first. A map that
        // uses this order is not alphabetical.
        if (a.size() != b.size()) return a.size() < b.size();
        return std::char_traits<value_type>::compare(a.m_begin, b.m_begin, a.size()) < 0;
    }

private:
    static constexpr pointer empty_text() noexcept { return s_empty; }
    static size_type length_of(pointer s) noexcept { return std::char_traits<value_type>::length(s); }
    // Static, so views of it never dangle, and data() of such an empty view can be read as a
    // terminated string.
    static constexpr CharT s_empty[1] = {0};

    // Must stay declared before m_end: members are initialised in declaration order, and some
    // constructors compute m_end from m_begin.
    pointer m_begin;
    pointer m_end;
};

template <typename CharT>
constexpr CharT basic_cstring<CharT>::s_empty[1];

using const_string = basic_cstring<char const>;
using wconst_string = basic_cstring<wchar_t const>;

template <typename CharT>
inline std::basic_ostream<typename basic_cstring<CharT>::value_type>&
operator<<(std::basic_ostream<typename basic_cstring<CharT>::value_type>& os, basic_cstring<CharT> s) {
    // write is unformatted: the exact size is output, embedded zeros included, and the stream's
    // width and fill are not applied.
    os.write(s.begin(), static_cast<std::streamsize>(s.size()));
    return os;
}

}  // namespace vexil

#endif
