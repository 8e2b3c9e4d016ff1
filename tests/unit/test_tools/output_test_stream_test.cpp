// White-box tests of the output test stream: the plain checks, save and match
// mode, and the mismatch report.
#include <vexil/test/output_test_stream.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

using vexil::test_tools::assertion_result;
using vexil::test_tools::output_test_stream;
using namespace std::string_literals;

namespace {

// Gives each test a private directory, so tests can reuse names such as p.txt or saved.txt without
// reading one another's files.
class pattern_files : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/vexil_ots_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::string const cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // The stream is local, so it is flushed and closed before the caller receives the path; the
    // pattern is complete by the time an output_test_stream opens it. Binary mode keeps "\r\n"
    // exactly as given.
    std::string file(std::string const& name, std::string const& content) const {
        std::string const path = dir + "/" + name;
        std::ofstream f(path, std::ios::binary);
        f << content;
        return path;
    }
    // Reads in binary so that line ends are compared byte for byte. A file that cannot be opened
    // yields an empty string, not an error.
    static std::string read(std::string const& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Matches one output against a pattern file holding `pattern`.
    assertion_result match(std::string const& pattern, std::string const& output, bool text = true) {
        // The second constructor argument selects matching (true) or saving (false), the third
        // text or binary mode. Every call rewrites pattern.txt and builds a new stream, so
        // matching starts again at position 0.
        output_test_stream out(file("pattern.txt", pattern), true, text);
        out << output;
        return out.match_pattern();
    }

    std::string dir;
};

std::string message(assertion_result const& r) { return r.message_text().str(); }

// The message quotes what was written, not the expected "abd". The failed check still discards the
// output, otherwise the second "abc" would be compared as "abcabc".
TEST(output_test_stream, is_equal_reports_the_whole_output_and_flushes) {
    output_test_stream out;
    out << "abc";
    assertion_result const r = out.is_equal("abd");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r), "Output content: \"abc\"");
    EXPECT_TRUE(out.is_empty().predicate_value);

    out << "abc";
    assertion_result const ok = out.is_equal("abc");
    EXPECT_TRUE(ok.predicate_value);
    EXPECT_TRUE(ok.has_empty_message());
}

// Passing false as the last argument leaves the buffer alone, so three checks in a row see the
// same "abc" and the later "d" extends it to "abcd". The final is_equal uses the default and
// empties the buffer.
TEST(output_test_stream, checks_without_flushing_keep_the_text) {
    output_test_stream out;
    out << "abc";
    EXPECT_TRUE(out.is_equal("abc", false).predicate_value);
    EXPECT_TRUE(out.check_length(3, false).predicate_value);
    EXPECT_FALSE(out.is_empty(false).predicate_value);
    EXPECT_EQ(out.length(), 3u);
    out << "d";
    EXPECT_TRUE(out.is_equal("abcd").predicate_value);
    EXPECT_EQ(out.length(), 0u);
}

TEST(output_test_stream, length_and_emptiness) {
    output_test_stream out;
    EXPECT_TRUE(out.is_empty().predicate_value);
    out << "abc";
    EXPECT_TRUE(out.check_length(3).predicate_value);
    out << "abc";
    // The message is the same as for a failed is_equal: it shows the text and does not mention the
    // lengths 3 and 4.
    assertion_result const r = out.check_length(4);
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r), "Output content: \"abc\"");
    out << "x\ny";
    assertion_result const e = out.is_empty();
    EXPECT_FALSE(e.predicate_value);
    // These plain checks print the line feed raw, unlike the mismatch report of match_pattern,
    // which escapes it.
    EXPECT_EQ(message(e), "Output content: \"x\ny\"");
    EXPECT_EQ(out.get_stream_string_representation(), "");
}

// A default-constructed stream has no pattern file and fails with the same text as one whose file
// cannot be opened. The output is dropped even so.
TEST(output_test_stream, no_pattern_file_means_match_pattern_fails) {
    output_test_stream out;
    out << "abc";
    assertion_result const r = out.match_pattern();
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r), "Pattern file can't be opened!");
    EXPECT_EQ(out.length(), 0u);
}

TEST_F(pattern_files, save_mode_appends_each_output) {
    std::string const path = dir + "/saved.txt";
    {
        // Saving in binary mode: match_pattern writes the output to the file instead of comparing
        // it, and reports success.
        output_test_stream out(path, false, false);
        out << "x\n";
        EXPECT_TRUE(out.match_pattern().predicate_value);
        // The file is read while the stream is still open, so match_pattern itself has to push the
        // saved text out to disk.
        EXPECT_EQ(read(path), "x\n");
        out << "y";
        EXPECT_TRUE(out.match_pattern().predicate_value);
        EXPECT_EQ(out.length(), 0u);
    }
    // Read after the stream is destroyed: the second output follows the first, and closing adds
    // nothing.
    EXPECT_EQ(read(path), "x\ny");
}

TEST_F(pattern_files, save_mode_without_flushing_keeps_the_output) {
    std::string const path = dir + "/saved.txt";
    output_test_stream out(path, false, true);
    out << "ab";
    // With false the text is written to the file and also stays in the buffer.
    EXPECT_TRUE(out.match_pattern(false).predicate_value);
    EXPECT_EQ(out.get_stream_string_representation(), "ab");
    EXPECT_EQ(read(path), "ab");
}

TEST_F(pattern_files, matching_outputs_hold) {
    EXPECT_TRUE(match("hello world", "hello world").predicate_value);
    EXPECT_TRUE(match("hello world and more", "hello").predicate_value);  // the rest is not compared
    // An empty output compares no characters, so it matches whatever the pattern holds.
    assertion_result const empty = match("abc", "");
    EXPECT_TRUE(empty.predicate_value);
    EXPECT_TRUE(empty.has_empty_message());
}

// The position in the pattern file survives between calls. The first match uses up "ab", so "cd"
// meets characters 2 and 3; starting over would compare it with "ab" and fail.
TEST_F(pattern_files, successive_matches_consume_successive_stretches) {
    output_test_stream out(file("p.txt", "abcd"), true, true);
    out << "ab";
    EXPECT_TRUE(out.match_pattern().predicate_value);
    out << "cd";
    EXPECT_TRUE(out.match_pattern().predicate_value);
}

// Keeping the output does not rewind the pattern. After the first match the buffer still holds
// "ab" while the pattern stands at position 2, where the second "ab" begins.
TEST_F(pattern_files, match_without_flushing_keeps_the_output) {
    output_test_stream out(file("p.txt", "abab"), true, true);
    out << "ab";
    EXPECT_TRUE(out.match_pattern(false).predicate_value);
    EXPECT_EQ(out.get_stream_string_representation(), "ab");
    // The next match compares the same text with the next stretch.
    out << "";
    EXPECT_TRUE(out.match_pattern().predicate_value);
}

// In text mode the carriage returns of the pattern are passed over, so "a\r\n" matches "a\n". In
// binary mode the second character already differs, '\r' against '\n'.
TEST_F(pattern_files, text_mode_skips_carriage_returns_binary_mode_does_not) {
    EXPECT_TRUE(match("a\r\nb\r\n", "a\nb\n", true).predicate_value);
    EXPECT_FALSE(match("a\r\nb\r\n", "a\nb\n", false).predicate_value);
    EXPECT_TRUE(match("a\r\nb\r\n", "a\r\nb\r\n", false).predicate_value);
}

// Position and line count from 0, the column from 1, so index 7 is column 8. The first excerpt is
// the output, the second the pattern, and the tilde stands under the differing character.
TEST_F(pattern_files, one_changed_character) {
    assertion_result const r = match("hello world", "hello wxrld");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 7 (line 0, column 8): 'x' != 'o' :\n"
              "... hello wxrld ...\n"
              "... hello world ...\n"
              "...        ~\n");
}

// The expected text needs the s suffix: built from a plain literal, the string would end at the
// embedded null character.
TEST_F(pattern_files, pattern_shorter_than_output) {
    assertion_result const r = match("ab", "abc");
    EXPECT_FALSE(r.predicate_value);
    // The exhausted pattern yields the character 0, which the report shows as is.
    EXPECT_EQ(message(r), "Mismatch at position 2 (line 0, column 3): 'c' != '\0' :\n"
                          "... abc ...\n"
                          "... ab\0 ...\n"
                          "...   ~    (reference string shorter than current stream)\n"s);
}

// After the extra 'X' the comparison realigns on "cdef...", so one insertion gives one block
// instead of a mismatch for each later character. The excerpts run nine characters past the
// mismatch: 3 + 9 = 12 here.
TEST_F(pattern_files, an_inserted_character_resynchronises) {
    assertion_result const r = match("abcdefghijklmnop", "abXcdefghijklmnop");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 2 (line 0, column 3): 'X' != 'c' :\n"
              "... abXcdefghijk ...\n"
              "... abcdefghijkl ...\n"
              "...   ~\n");
}

// The same insertion with a short pattern: reading ahead for the excerpt uses up all six pattern
// characters. The report then ends with the note about the shorter reference and adds no further
// block.
TEST_F(pattern_files, read_ahead_reaching_the_end_stops_comparing) {
    assertion_result const r = match("abcdef", "abXcdef");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 2 (line 0, column 3): 'X' != 'c' :\n"
              "... abXcdef ...\n"
              "... abcdef ...\n"
              "...   ~    (reference string shorter than current stream)\n");
}

// The underline covers both inserted characters, 'X' and 'Y'. The excerpts stop at ten characters
// because the output ends there.
TEST_F(pattern_files, two_inserted_characters_are_underlined) {
    assertion_result const r = match("abcdefghijklmnop", "abXYcdefgh");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 2 (line 0, column 3): 'X' != 'c' :\n"
              "... abXYcdefgh ...\n"
              "... abcdefghij ...\n"
              "...   ~~\n");
}

TEST_F(pattern_files, line_feeds_are_escaped_and_counted) {
    assertion_result const r = match("ab\ncd\n", "ab\ncx\n");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 4 (line 1, column 2): 'x' != 'd' :\n"
              "... ab\\ncx\\n ...\n"
              "... ab\\ncd\\n ...\n"
              "...      ~\n");
}

// The second block shows the ten characters before position 23, the mismatch itself and the two
// that remain. Its first excerpt therefore starts at index 13, 'n'.
TEST_F(pattern_files, every_further_mismatch_adds_a_block) {
    assertion_result const r = match("abcdefghijklmnopqrstuvwxyz", "abcXefghijklmnopqrstuvwYyz");
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r),
              "Mismatch at position 3 (line 0, column 4): 'X' != 'd' :\n"
              "... abcXefghijklm ...\n"
              "... abcdefghijklm ...\n"
              "...    ~\n"
              "Mismatch at position 23 (line 0, column 24): 'Y' != 'x' :\n"
              "... nopqrstuvwYyz ...\n"
              // The history slots no longer follow the pattern order after a
              // re-alignment; the report shows them slot by slot.
              "... klnopqruvwxyz ...\n"
              "...           ~\n");
}

// Constructing the stream on a missing file raises no error; the failure appears only when
// match_pattern is called.
TEST_F(pattern_files, unreadable_pattern_file_fails_every_match) {
    output_test_stream out(dir + "/missing.txt", true, true);
    out << "abc";
    assertion_result const r = out.match_pattern();
    EXPECT_FALSE(r.predicate_value);
    EXPECT_EQ(message(r), "Pattern file can't be opened!");
    // The failed match has discarded the first "abc"; had it stayed, this check would see
    // "abcabc".
    out << "abc";
    EXPECT_TRUE(out.is_equal("abc").predicate_value);  // the stream stays usable
}

}  // namespace
