#include <vexil/test/support/xml_escape.hpp>

#include <cstddef>
#include <cstdint>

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

// Writes [begin, end) with every byte that starts no allowed character replaced.
void write_xml_chars(std::ostream& os, char const* begin, char const* end) {
    char const* run = begin;
    for (char const* p = begin; p != end;) {
        // Printable ASCII, the common case, needs no decoding.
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
        os.write(run, p - run);
        os << replacement;
        run = ++p;
    }
    os.write(run, end - run);
}

}  // namespace

void print_escaped(std::ostream& os, const_string value) {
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
        write_xml_chars(os, run, p);
        os << entity;
        run = p + 1;
    }
    write_xml_chars(os, run, value.end());
}

void print_escaped_cdata(std::ostream& os, const_string value) {
    static const_string const cdata_end("]]>");
    for (;;) {
        auto pos = value.find(cdata_end);
        if (pos == const_string::npos) break;
        write_xml_chars(os, value.begin(), value.begin() + pos);
        os << "]]" << "]]>" << "<![CDATA[" << ">";
        value.trim_left(pos + cdata_end.size());
    }
    write_xml_chars(os, value.begin(), value.end());
}

}  // namespace utils

namespace unit_test {
namespace output {

const_string file_basename(const_string path) {
    char const* last = path.begin();
    for (char const* p = path.begin(); p != path.end(); ++p)
        if (*p == '/' || *p == '\\') last = p + 1;
    return const_string(last, path.end());
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
