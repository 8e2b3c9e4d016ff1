// The output test stream: checks on produced text and pattern-file matching.
#include <vexil/test/output_test_stream.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_log.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vexil {
namespace test_tools {

// Captures what is written to the stream and checks it as text or against a pattern file. Each
// check first copies the stream's buffer into synced_string, works on that copy, and clears both
// at the end if asked to flush; without the flush, the next check sees the same text again. The
// pattern file is opened once in the constructor, for reading or writing, and stays open.
// match_pattern never rewinds it, so successive calls go on from where the previous one stopped.
struct output_test_stream::impl {
    std::fstream pattern_file;
    bool match_or_save = true;
    bool text_or_binary = true;
    std::string synced_string;

    // One pattern character; 0 (or a skipped carriage return) once the file is exhausted.
    char get_char() {
        char res = 0;
        // In text mode carriage returns are skipped, so "a\r\nb" in the file is read as a,
        // newline, b.
        do {
            int const c = pattern_file.get();
            if (c != std::char_traits<char>::eof()) res = static_cast<char>(c);
        } while (text_or_binary && res == '\r' && pattern_file.good());
        return res;
    }

    void check_and_fill(assertion_result& res) {
        // This reads synced_string, so it has to run before flush empties it.
        if (!res.predicate_value) res.message() << "Output content: \"" << synced_string << '\"';
    }
};

namespace {

// Going through pretty_print_log makes a newline or carriage return two characters wide; the
// marker line below the texts counts on that width.
std::string escaped(char c) { return tt_detail::pretty_print_log(std::string(1, c)); }

}  // namespace

output_test_stream::output_test_stream(const_string pattern_file_name, bool match_or_save, bool text_or_binary)
    : m_pimpl(new impl) {
    if (!pattern_file_name.empty()) {
        // Opening for output alone truncates an existing pattern file, so saving starts from an
        // empty one.
        std::ios_base::openmode m = match_or_save ? std::ios_base::in : std::ios_base::out;
        if (!text_or_binary) m |= std::ios_base::binary;

        m_pimpl->pattern_file.open(pattern_file_name.str().c_str(), m);

        // A failed open is just logged here. The failure of a check comes later, when
        // match_pattern finds the file closed; an empty file name ends the same way there, without
        // this message.
        if (!m_pimpl->pattern_file.is_open())
            VEXIL_TEST_FRAMEWORK_MESSAGE(536, unit_test::log_message)
                << const_string("Can't open pattern file ") << pattern_file_name << const_string(" for ")
                << const_string(match_or_save ? "reading" : "writing");
    }

    m_pimpl->match_or_save = match_or_save;
    m_pimpl->text_or_binary = text_or_binary;
}

output_test_stream::~output_test_stream() { delete m_pimpl; }

assertion_result output_test_stream::is_empty(bool flush_stream) {
    sync();
    assertion_result res(m_pimpl->synced_string.empty());
    m_pimpl->check_and_fill(res);
    if (flush_stream) flush();
    return res;
}

assertion_result output_test_stream::check_length(std::size_t length_, bool flush_stream) {
    sync();
    assertion_result res(m_pimpl->synced_string.length() == length_);
    m_pimpl->check_and_fill(res);
    if (flush_stream) flush();
    return res;
}

assertion_result output_test_stream::is_equal(const_string arg, bool flush_stream) {
    sync();
    assertion_result res(const_string(m_pimpl->synced_string) == arg);
    m_pimpl->check_and_fill(res);
    if (flush_stream) flush();
    return res;
}

// Walks pattern and stream together, one character at a time. At a mismatch it reports the
// surroundings, looks for the best common run just ahead, and resumes from there, so one inserted
// or missing character need not make everything after it differ. In save mode it writes the text
// instead and succeeds.
assertion_result output_test_stream::match_pattern(bool flush_stream) {
    int const cache_limit = 10;

    sync();
    std::string const stream_string_repr = get_stream_string_representation();
    assertion_result result(true);

    if (!m_pimpl->pattern_file.is_open()) {
        result = false;
        result.message() << "Pattern file can't be opened!";
    } else if (!m_pimpl->match_or_save) {
        m_pimpl->pattern_file.write(stream_string_repr.c_str(), static_cast<std::streamsize>(stream_string_repr.length()));
        // Flushing makes the saved text reach the file now rather than when the stream is
        // destroyed.
        m_pimpl->pattern_file.flush();
    } else {
        std::fstream& pattern = m_pimpl->pattern_file;
        int const length = static_cast<int>(stream_string_repr.length());
        std::vector<char> last_elements;
        // The distance from the pattern position to the stream position: i counts pattern
        // characters, i + offset indexes the stream.
        int offset = 0;

        for (int i = 0; i + offset < length; ++i) {
            char const c = m_pimpl->get_char();

            // The ring grows to eleven entries, the current character and the ten before it, and
            // is then overwritten in turn.
            if (last_elements.size() <= static_cast<std::size_t>(cache_limit))
                last_elements.push_back(c);
            else
                last_elements[static_cast<std::size_t>(i) % last_elements.size()] = c;

            // good() is needed besides the comparison: at the end of the file get_char returns 0,
            // which could otherwise equal a zero in the stream.
            bool const is_same = pattern.good() && stream_string_repr[static_cast<std::size_t>(i + offset)] == c;
            if (is_same) continue;

            result = false;
            int const pos = i + offset;
            int const prefix = std::min(pos, cache_limit);
            int const suffix = std::min(length - pos, cache_limit);

            std::size_t const upos = static_cast<std::size_t>(pos);
            std::size_t line = 0;
            for (std::size_t k = 0; k < upos; ++k)
                if (stream_string_repr[k] == '\n') ++line;
            std::size_t const last_nl = upos == 0 ? std::string::npos : stream_string_repr.rfind('\n', upos - 1);
            std::size_t const column = last_nl == std::string::npos ? upos + 1 : upos - last_nl;

            std::string const prefix_text = tt_detail::pretty_print_log(
                stream_string_repr.substr(upos - static_cast<std::size_t>(prefix), static_cast<std::size_t>(prefix)));
            std::string const sub_str = stream_string_repr.substr(upos, static_cast<std::size_t>(suffix));

            result.message() << "Mismatch at position " << i << " (line " << line << ", column " << column << "): '"
                             << escaped(stream_string_repr[upos]) << "' != '" << escaped(c) << "' :\n";

            result.message() << "... " << prefix_text << tt_detail::pretty_print_log(sub_str) << " ..." << '\n';

            result.message() << "... ";
            std::size_t const hsize = last_elements.size();
            // Printing starts at the oldest entry. For a first mismatch at i = 3 the ring has four
            // entries and starts at slot 0; at i = 12 it has eleven and starts at 13 % 11 = 2.
            for (std::size_t j = 0; j < hsize; ++j)
                result.message() << escaped(last_elements[(static_cast<std::size_t>(i) + 1 + j) % hsize]);

            std::vector<char> last_elements_ordered;
            // The mismatching character comes first, so that index 0 here and in sub_str both
            // stand for the mismatch position.
            last_elements_ordered.push_back(c);
            for (int counter = 0; counter < suffix - 1; ++counter) {
                char const c2 = m_pimpl->get_char();
                // Tested after the read, so the filler returned at the end of the file is not
                // taken for pattern text.
                if (!pattern.good()) break;
                last_elements_ordered.push_back(c2);
                result.message() << escaped(c2);
            }

            // The best common run between the read-ahead and the stream's rest.
            std::size_t max_nb_char_in_common = 0;
            std::size_t best_pattern_start_index = 0;
            std::size_t best_stream_start_index = 0;
            for (std::size_t pattern_start_index = 0; pattern_start_index < last_elements_ordered.size();
                 ++pattern_start_index) {
                for (std::size_t stream_start_index = best_stream_start_index; stream_start_index < sub_str.size();
                     ++stream_start_index) {
                    std::size_t const max_size = std::min(last_elements_ordered.size() - pattern_start_index,
                                                          sub_str.size() - stream_start_index);
                    // The room left shrinks as the stream index grows, so no later start can beat
                    // the best run either.
                    if (max_nb_char_in_common > max_size) break;

                    std::size_t nb_char_in_common = 0;
                    while (nb_char_in_common < max_size &&
                           last_elements_ordered[pattern_start_index + nb_char_in_common] ==
                               sub_str[stream_start_index + nb_char_in_common])
                        ++nb_char_in_common;

                    // The strict comparison keeps the earliest of equally long runs. With "Xcde"
                    // read ahead and "cdef" in the stream, the best run is "cde", at pattern index
                    // 1 and stream index 0.
                    if (nb_char_in_common > max_nb_char_in_common) {
                        max_nb_char_in_common = nb_char_in_common;
                        best_pattern_start_index = pattern_start_index;
                        best_stream_start_index = stream_start_index;
                    }
                }
            }

            result.message() << " ...\n... ";
            // prefix_text is already escaped, so its size is the width printed above.
            for (std::size_t j = 0; j < prefix_text.size(); ++j) result.message() << ' ';
            result.message() << '~';

            std::size_t const marks = std::max(best_pattern_start_index, best_stream_start_index);
            for (std::size_t k = 1; k < marks; ++k) {
                std::string const s1 = escaped(last_elements_ordered[std::min(k, best_pattern_start_index)]);
                std::string const s2 = escaped(sub_str[std::min(k, best_stream_start_index)]);
                for (std::size_t h = std::max(s1.size(), s2.size()); h > 0; --h) result.message() << '~';
            }

            if (pattern.eof()) result.message() << "    (reference string shorter than current stream)";
            result.message() << "\n";

            if (pattern.eof()) break;

            // The characters read ahead enter the ring too, as context for the next mismatch.
            for (std::size_t k = 1; k < last_elements_ordered.size(); ++k)
                last_elements[(static_cast<std::size_t>(i) + k) % hsize] = last_elements_ordered[k];

            // The read-ahead is consumed, and the loop's own increment adds the last step. In the
            // "Xcde" and "cdef" example i moves on by 4 in all and offset drops by 1, so the next
            // comparison is f with f.
            i += static_cast<int>(last_elements_ordered.size()) - 1;
            offset += static_cast<int>(best_stream_start_index) - static_cast<int>(best_pattern_start_index);
        }
    }

    if (flush_stream) flush();
    return result;
}

void output_test_stream::flush() {
    m_pimpl->synced_string.erase();
    // The stream's own buffer must be emptied as well, or the next sync would bring the old text
    // back.
    str(std::string());
}

std::size_t output_test_stream::length() {
    sync();
    return m_pimpl->synced_string.length();
}

std::string output_test_stream::get_stream_string_representation() const { return m_pimpl->synced_string; }

// This replaces the copy rather than appending to it, so repeated calls do not duplicate text.
void output_test_stream::sync() { m_pimpl->synced_string = str(); }

}  // namespace test_tools
}  // namespace vexil
