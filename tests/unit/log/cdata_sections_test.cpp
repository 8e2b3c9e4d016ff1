// Long CDATA text: cut into sections of at most 1 MB with the character at
// each cut written between them as text, so that no text node a parser builds
// grows past its limits, and the text read back is the text written.
#include "log/xml_text.hpp"

#include <vexil/test/support/xml_escape.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vexil::const_string;
using vexil::utils::max_cdata_section;

struct node {
    bool cdata;
    std::string text;
};

// Reads the content of an element written as "<![CDATA[" + escaped + "]]>".
std::vector<node> parse(std::string const& doc) {
    std::vector<node> nodes;
    std::size_t p = 0;
    while (p < doc.size()) {
        if (doc.compare(p, 9, "<![CDATA[") == 0) {
            std::size_t const end = doc.find("]]>", p + 9);
            if (end == std::string::npos) throw std::runtime_error("unterminated section");
            nodes.push_back({true, doc.substr(p + 9, end - p - 9)});
            p = end + 3;
            continue;
        }
        std::size_t const next = doc.find("<![CDATA[", p);
        std::string raw = doc.substr(p, next == std::string::npos ? std::string::npos : next - p);
        std::string text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<' || raw[i] == '>' || raw.compare(i, 3, "]]>") == 0) throw std::runtime_error("markup");
            if (raw[i] != '&') {
                text += raw[i];
                continue;
            }
            std::size_t const semi = raw.find(';', i);
            std::string const entity = raw.substr(i, semi - i + 1);
            text += entity == "&lt;" ? '<' : entity == "&gt;" ? '>' : entity == "&amp;" ? '&' : '?';
            i = semi;
        }
        nodes.push_back({false, text});
        p = next == std::string::npos ? doc.size() : next;
    }
    return nodes;
}

std::string joined(std::vector<node> const& nodes) {
    std::string all;
    for (node const& n : nodes) all += n.text;
    return all;
}

// The longest run of consecutive CDATA sections: what a parser merges into one node.
std::size_t longest_merged_run(std::vector<node> const& nodes) {
    std::size_t longest = 0, run = 0;
    for (node const& n : nodes) {
        run = n.cdata ? run + n.text.size() : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::string written(std::vector<std::string> const& pieces) {
    std::string out = "<![CDATA[";
    std::size_t section = 0;
    for (std::string const& p : pieces) vexil::utils::append_escaped_cdata(out, const_string(p), section);
    return out + "]]>";
}

std::string repeated(std::string const& piece, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
}

TEST(CdataSections, LongTextIsCutIntoSectionsAndReadsBackUnchanged) {
    std::size_t const mb = max_cdata_section;
    struct row {
        char const* what;
        std::string text;
    } const rows[] = {
        {"ascii", std::string(3 * mb + 17, 'a')},
        // Two-byte characters from an odd offset: every limit falls inside one.
        {"two-byte characters", "x" + repeated("\xC3\xA9", 2 * mb + 5)},
        {"four-byte characters", "xy" + repeated("\xF0\x9F\x98\x80", 2 * mb)},
        // Blanks at the limit: the cut moves to a character that is not blank.
        {"blanks at the cut", std::string(mb - 3, 'a') + std::string(10, ' ') + std::string(mb, 'b')},
        {"markup characters at the cut", std::string(mb, 'a') + "<&>" + std::string(mb, '<')},
        {"cdata ends everywhere", repeated("]]>", 2 * mb)},
        {"brackets at the cut", std::string(mb - 1, 'a') + "]]]]" + std::string(10, 'z')},
    };
    for (row const& r : rows) {
        std::vector<node> const nodes = parse(written({r.text}));
        EXPECT_EQ(joined(nodes), r.text) << r.what;
        for (node const& n : nodes)
            if (n.cdata) {
                EXPECT_LE(n.text.size(), mb) << r.what;
            }
        EXPECT_LE(longest_merged_run(nodes), mb + 3) << r.what;
        // A blank node between sections could be dropped by a reader.
        for (node const& n : nodes)
            if (!n.cdata) {
                EXPECT_EQ(n.text.find_first_of(" \t\r\n"), std::string::npos) << r.what;
            }
    }
}

TEST(CdataSections, TextOfBlanksOnlyIsStillCutAndUnchanged) {
    std::string const text(2 * max_cdata_section + 9, '\n');
    std::vector<node> const nodes = parse(written({text}));
    EXPECT_EQ(joined(nodes), text);
    EXPECT_GE(nodes.size(), 3u);
    for (node const& n : nodes) EXPECT_LE(n.text.size(), max_cdata_section);
}

TEST(CdataSections, ASectionWrittenInPiecesCountsThemAll) {
    // Many entries in one section: the cut comes where their sum reaches the limit.
    std::vector<std::string> pieces(40, std::string(max_cdata_section / 16, 'p'));
    std::string all;
    for (auto const& p : pieces) all += p;
    std::vector<node> const nodes = parse(written(pieces));
    EXPECT_EQ(joined(nodes), all);
    EXPECT_LE(longest_merged_run(nodes), max_cdata_section);
    EXPECT_GE(nodes.size(), 5u);
}

TEST(CdataSections, ShortTextIsOneSectionAsBefore) {
    std::ostringstream os;
    vexil::utils::print_escaped_cdata(os, "a]]>b");
    EXPECT_EQ(os.str(), "a]]]]><![CDATA[>b");
    EXPECT_EQ(written({"plain", " text"}), "<![CDATA[plain text]]>");
}

}  // namespace
