// XML escaping: utils::print_escaped as an attribute value and
// utils::print_escaped_cdata as element content. Each output, wrapped in its
// element, must be well-formed XML: markup that reads back as the input, made
// only of characters XML allows (anything else in the input reads back as U+FFFD).
#include "fuzz_support.hpp"

#include <vexil/test/support/xml_escape.hpp>

#include <cstring>
#include <sstream>

namespace {

// Well-formed UTF-8 of characters that XML 1.0 allows.
bool valid_xml_chars(std::string const& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char const c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            return false;
        }
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            unsigned char const cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static std::uint32_t const min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_for_length[n]) return false;  // overlong
        bool const ok = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                        (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!ok) return false;
        i += n;
    }
    return true;
}

// The input as a reader sees it: every byte that starts no allowed character
// replaced by U+FFFD.
std::string readable(std::string const& input) {
    std::string r;
    std::size_t i = 0;
    while (i < input.size()) {
        std::size_t n = 0;
        for (std::size_t len = 1; len <= 4 && i + len <= input.size(); ++len)
            if (valid_xml_chars(input.substr(i, len))) {
                n = len;
                break;
            }
        if (n == 0) {
            r += "\xEF\xBF\xBD";
            ++i;
        } else {
            r.append(input, i, n);
            i += n;
        }
    }
    return r;
}

// An attribute value: no markup characters; every '&' starts one of the five
// entities; decoding gives the input back.
void check_attribute(std::string const& input) {
    std::ostringstream os;
    vexil::utils::print_escaped(os, vexil::const_string(input));
    std::string const out = os.str();
    std::string decoded;
    static char const* const entities[][2] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}};
    for (std::size_t i = 0; i < out.size();) {
        char const c = out[i];
        if (c == '<' || c == '>' || c == '"' || c == '\'') fuzz::fail("markup character in an attribute", out);
        if (c != '&') {
            decoded += c;
            ++i;
            continue;
        }
        bool known = false;
        for (auto const& e : entities) {
            std::size_t const len = std::strlen(e[0]);
            if (out.compare(i, len, e[0]) == 0) {
                decoded += e[1];
                i += len;
                known = true;
                break;
            }
        }
        if (!known) fuzz::fail("'&' that starts no entity", out);
    }
    if (decoded != readable(input)) fuzz::fail("attribute does not read back as the input", out);
    if (!valid_xml_chars(out)) fuzz::fail("attribute holds characters XML does not allow", out);
}

// Element content: one or more CDATA sections directly after each other, whose
// contents joined give the input back.
void check_cdata(std::string const& input) {
    std::ostringstream os;
    os << "<![CDATA[";
    vexil::utils::print_escaped_cdata(os, vexil::const_string(input));
    os << "]]>";
    std::string const out = os.str();
    static std::string const open = "<![CDATA[";
    static std::string const close = "]]>";
    std::string joined;
    std::size_t i = 0;
    while (i < out.size()) {
        if (out.compare(i, open.size(), open) != 0) fuzz::fail("text outside a CDATA section", out);
        i += open.size();
        std::size_t const end = out.find(close, i);
        if (end == std::string::npos) fuzz::fail("unterminated CDATA section", out);
        joined.append(out, i, end - i);
        i = end + close.size();
    }
    if (joined != readable(input)) fuzz::fail("CDATA does not read back as the input", out);
    if (!valid_xml_chars(joined)) fuzz::fail("CDATA holds characters XML does not allow", out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(data), size);
    check_attribute(input);
    check_cdata(input);
    return 0;
}
