#ifndef VEXIL_TEST_OUTPUT_TEST_STREAM_HPP
#define VEXIL_TEST_OUTPUT_TEST_STREAM_HPP

#include <vexil/test/assertion_result.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

namespace vexil {
namespace test_tools {

// A string stream handed to the code under test in place of a real stream;
// its checks return an assertion_result ready for VEXIL_CHECK. In pattern mode
// the output is either compared with the next stretch of a pattern file
// (match mode) or appended to it (save mode).
class VEXIL_TEST_API output_test_stream : public std::ostringstream {
public:
    explicit output_test_stream(const_string pattern_file_name = const_string(), bool match_or_save = true,
                                bool text_or_binary = true);
    ~output_test_stream() override;
    output_test_stream(output_test_stream const&) = delete;
    output_test_stream& operator=(output_test_stream const&) = delete;

    virtual assertion_result is_empty(bool flush_stream = true);
    virtual assertion_result check_length(std::size_t length, bool flush_stream = true);
    virtual assertion_result is_equal(const_string arg, bool flush_stream = true);
    virtual assertion_result match_pattern(bool flush_stream = true);

    // Empties the stream and the synced text.
    void flush();
    std::size_t length();
    virtual std::string get_stream_string_representation() const;
    virtual void sync();

private:
    struct impl;
    impl* m_pimpl;  // owned
};

}  // namespace test_tools
}  // namespace vexil

#endif
