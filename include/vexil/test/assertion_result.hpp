#ifndef VEXIL_TEST_ASSERTION_RESULT_HPP
#define VEXIL_TEST_ASSERTION_RESULT_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>

#include <memory>
#include <ostream>
#include <string>

namespace vexil {
namespace test_tools {

// An output string stream paired with a cached copy of its text. The string
// stream itself lives in the library, so that naming this class costs a test
// source no <sstream>.
class VEXIL_TEST_API basic_wrap_stringstream {
public:
    basic_wrap_stringstream();
    ~basic_wrap_stringstream();
    basic_wrap_stringstream(basic_wrap_stringstream const&) = delete;
    basic_wrap_stringstream& operator=(basic_wrap_stringstream const&) = delete;

    std::ostream& stream() { return *m_stream; }
    std::string const& str();
    template <typename T>
    basic_wrap_stringstream& operator<<(T const& v) {
        stream() << v;
        return *this;
    }

private:
    std::ostream* m_stream;  // an owned std::ostringstream
    std::string m_cache;
};

using wrap_stringstream = basic_wrap_stringstream;

// Outcome of one predicate: a bool plus a lazily created, shared message.
class assertion_result {
public:
    assertion_result(bool pv) : predicate_value(pv) {}  // NOLINT: implicit by design

    bool operator!() const { return !predicate_value; }
    explicit operator bool() const { return predicate_value; }
    void operator=(bool pv) { predicate_value = pv; }

    // The message stream for writing; created empty on first use.
    wrap_stringstream& message() {
        if (!message_stream) create_message_stream();
        return *message_stream;
    }
    bool has_empty_message() const { return !message_stream; }
    // The accumulated message text; empty when there is no stream.
    const_string message_text() const { return message_stream ? const_string(message_stream->str()) : const_string(); }

    bool predicate_value;
    std::shared_ptr<wrap_stringstream> message_stream;

private:
    VEXIL_TEST_API void create_message_stream();
};

}  // namespace test_tools
}  // namespace vexil

#endif
