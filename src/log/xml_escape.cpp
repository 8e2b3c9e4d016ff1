// XML text for every document the library writes: escaped attributes and
// text, CDATA sections split before readers' size limits, and bytes XML
// cannot hold replaced.
#include <vexil/test/support/xml_escape.hpp>

#include "log/xml_text.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace vexil {
namespace utils {

namespace {

// What takes the place of a byte sequence XML 1.0 cannot hold: U+FFFD in UTF-8.
char const replacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence of an allowed XML character at p,
// or 0: C0 controls other than tab, line feed and carriage return, malformed or
// overlong sequences, surrogates, U+FFFE and U+FFFF make a document unreadable
// for every XML parser, and with it all the results it holds.
std::size_t xml_char_length(char const* p, char const* end) {
    unsigned char const c = static_cast<unsigned char>(*p);
    if (c < 0x80) return (c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD) ? 1 : 0;
    std::size_t n;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char const cc = static_cast<unsigned char>(p[k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    static std::uint32_t const shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[n]) return 0;
    bool const allowed = cp <= 0xD7FF || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
    return allowed ? n : 0;
}

// Where escaped text goes: a stream, or a string a writer composes a line in.
void put(std::ostream& os, char const* p, std::size_t n) { os.write(p, static_cast<std::streamsize>(n)); }
void put(std::string& s, char const* p, std::size_t n) { s.append(p, n); }

// Writes [begin, end) with every byte that starts no allowed character replaced.
template <typename Sink>
void write_xml_chars(Sink& out, char const* begin, char const* end) {
    char const* run = begin;
    for (char const* p = begin; p != end;) {
        // Printable ASCII, the common case, needs no decoding: eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            std::uint64_t const ones = 0x0101010101010101u;
            std::uint64_t const high = 0x8080808080808080u;
            // No byte has its high bit set, and none is below 0x20.
            if ((w & high) == 0 && ((w - 0x20 * ones) & high) == 0) {
                p += 8;
                continue;
            }
        }
        unsigned char const c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x80) {
            ++p;
            continue;
        }
        std::size_t const n = xml_char_length(p, end);
        if (n != 0) {
            p += n;
            continue;
        }
        put(out, run, static_cast<std::size_t>(p - run));
        put(out, replacement, sizeof(replacement) - 1);
        run = ++p;
    }
    put(out, run, static_cast<std::size_t>(end - run));
}

template <typename Sink>
void escaped(Sink& out, const_string value) {
    char const* run = value.begin();
    for (char const* p = value.begin(); p != value.end(); ++p) {
        char const* entity = nullptr;
        switch (*p) {
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '&': entity = "&amp;"; break;
        case '\'': entity = "&apos;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        write_xml_chars(out, run, p);
        put(out, entity, std::char_traits<char>::length(entity));
        run = p + 1;
    }
    write_xml_chars(out, run, value.end());
}

// A sink that ends the CDATA section it writes into and opens the next one
// before the section would exceed max_cdata_section bytes: libxml2 and the
// readers built on it refuse a longer section. It also refuses a text node
// of more than 10 MB, and merges consecutive sections into one node, so the
// character at a cut goes between the two sections as escaped text: that
// keeps the nodes apart and the text as it was. The cut falls before a
// character that is not a blank (a parser may drop a blank text node), never
// inside a UTF-8 sequence, and never inside markup. Text holds no "]]>", so a
// "]" or "]]" left before the inserted end stays in its section.
template <typename Sink>
class sectioned {
public:
    sectioned(Sink& out, std::size_t& section_bytes) : m_out(out), m_bytes(section_bytes) {}

    void text(char const* p, std::size_t n) {
        while (m_bytes + n > max_cdata_section) {
            std::size_t cut = max_cdata_section - m_bytes;
            std::size_t const limit = cut;
            while (cut > 0 && !separates(p[cut])) --cut;
            if (cut == 0 && !separates(p[0])) {
                // Nothing but blanks up to the limit: a bare cut, which keeps the
                // sections short but not apart (a megabyte of blanks is left as is).
                cut = limit;
                while (cut > 0 && continuation(p[cut])) --cut;
                put(m_out, p, cut);
                put(m_out, "]]><![CDATA[", 12);
                m_bytes = 0;
                p += cut;
                n -= cut;
                continue;
            }
            put(m_out, p, cut);
            std::size_t const len = char_length(p[cut]);
            put(m_out, "]]>", 3);
            write_escaped_char(p + cut, len);
            put(m_out, "<![CDATA[", 9);
            m_bytes = 0;
            p += cut + len;
            n -= cut + len;
        }
        put(m_out, p, n);
        m_bytes += n;
    }

    // "]]>" in the text: the "]]" ends this section, the ">" begins the next.
    // The count goes on: a parser merges the two sections into one node.
    void split_cdata_end() {
        text("]]", 2);
        put(m_out, "]]><![CDATA[", 12);
        text(">", 1);
    }

private:
    static bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
    static bool separates(char c) { return !continuation(c) && c != ' ' && c != '\t' && c != '\n' && c != '\r'; }
    static std::size_t char_length(char c) {
        unsigned char const u = static_cast<unsigned char>(c);
        return u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
    }
    void write_escaped_char(char const* p, std::size_t len) {
        switch (*p) {
        case '<': put(m_out, "&lt;", 4); break;
        case '>': put(m_out, "&gt;", 4); break;
        case '&': put(m_out, "&amp;", 5); break;
        default: put(m_out, p, len); break;
        }
    }

    Sink& m_out;
    std::size_t& m_bytes;
};

template <typename Sink>
void put(sectioned<Sink>& s, char const* p, std::size_t n) {
    s.text(p, n);
}

template <typename Sink>
void escaped_cdata(Sink& raw, const_string value, std::size_t& section_bytes) {
    static const_string const cdata_end("]]>");
    sectioned<Sink> out(raw, section_bytes);
    for (;;) {
        auto pos = value.find(cdata_end);
        if (pos == const_string::npos) break;
        write_xml_chars(out, value.begin(), value.begin() + pos);
        out.split_cdata_end();
        value.trim_left(pos + cdata_end.size());
    }
    write_xml_chars(out, value.begin(), value.end());
}

}  // namespace

void print_escaped(std::ostream& os, const_string value) { escaped(os, value); }
void print_escaped_cdata(std::ostream& os, const_string value) {
    std::size_t section_bytes = 0;
    escaped_cdata(os, value, section_bytes);
}
void print_escaped_cdata(std::ostream& os, const_string value, std::size_t& section_bytes) {
    escaped_cdata(os, value, section_bytes);
}
void append_escaped(std::string& out, const_string value) { escaped(out, value); }
void append_escaped_cdata(std::string& out, const_string value, std::size_t& section_bytes) {
    escaped_cdata(out, value, section_bytes);
}

}  // namespace utils

namespace unit_test {
namespace output {

const_string file_basename(const_string path) {
    char const* p = path.end();
    while (p != path.begin() && p[-1] != '/' && p[-1] != '\\') --p;
    return const_string(p, path.end());
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
