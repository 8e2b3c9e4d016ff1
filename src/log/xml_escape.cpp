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

template <typename Sink>
void escaped_cdata(Sink& out, const_string value) {
    static const_string const cdata_end("]]>");
    static char const split[] = "]]]]><![CDATA[>";
    for (;;) {
        auto pos = value.find(cdata_end);
        if (pos == const_string::npos) break;
        write_xml_chars(out, value.begin(), value.begin() + pos);
        put(out, split, sizeof(split) - 1);
        value.trim_left(pos + cdata_end.size());
    }
    write_xml_chars(out, value.begin(), value.end());
}

}  // namespace

void print_escaped(std::ostream& os, const_string value) { escaped(os, value); }
void print_escaped_cdata(std::ostream& os, const_string value) { escaped_cdata(os, value); }
void append_escaped(std::string& out, const_string value) { escaped(out, value); }
void append_escaped_cdata(std::string& out, const_string value) { escaped_cdata(out, value); }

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
