// File sinks that survive test code closing their descriptors.
#include "log/file_sink.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexil {
namespace unit_test {
namespace ut_detail {

namespace {

std::atomic<unsigned> s_test_code_epoch{0};

class file_sink_buffer : public std::streambuf {
public:
    explicit file_sink_buffer(std::string const& path) : m_path(absolute(path)) {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd >= 0) remember_identity();
        m_checked_epoch = s_test_code_epoch.load(std::memory_order_relaxed);
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }

    ~file_sink_buffer() override {
        sync();
        if (m_fd >= 0 && still_ours()) ::close(m_fd);
        if (m_lost)
            std::cerr << "Vexil.Test: the file \"" << m_path
                      << "\" lost its descriptor to test code and could not be opened again: it is incomplete"
                      << std::endl;
    }

    bool is_open() const { return m_fd >= 0; }

protected:
    int_type overflow(int_type c) override {
        if (!flush_buffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return flush_buffer() ? 0 : -1; }

private:
    static std::string absolute(std::string const& path) {
        if (!path.empty() && path[0] == '/') return path;
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) return path;
        return std::string(cwd) + "/" + path;
    }

    void remember_identity() {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0) {
            m_dev = st.st_dev;
            m_ino = st.st_ino;
        }
    }

    bool still_ours() const {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino;
    }

    // Once per stretch of test code: the descriptor is checked before writing.
    bool keep_descriptor() {
        if (m_fd < 0) return false;
        unsigned const epoch = s_test_code_epoch.load(std::memory_order_relaxed);
        if (epoch == m_checked_epoch) return true;
        m_checked_epoch = epoch;
        if (still_ours()) return true;
        // Not closed here: the number may be the test's own file now.
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_lost = true;
            return false;
        }
        remember_identity();
        return true;
    }

    bool flush_buffer() {
        char const* p = pbase();
        std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer, m_buffer + sizeof m_buffer);
        if (n == 0) return true;
        if (!keep_descriptor()) return false;
        while (n > 0) {
            ssize_t const w = ::write(m_fd, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    std::string m_path;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    unsigned m_checked_epoch = 0;
    bool m_lost = false;
    char m_buffer[8192];
};

class file_sink_stream : public std::ostream {
public:
    explicit file_sink_stream(std::string const& path) : std::ostream(nullptr), m_buffer(path) { rdbuf(&m_buffer); }
    ~file_sink_stream() override { flush(); }
    bool is_open() const { return m_buffer.is_open(); }

private:
    file_sink_buffer m_buffer;
};

}  // namespace

std::unique_ptr<std::ostream> open_file_sink(std::string const& path) {
    std::unique_ptr<file_sink_stream> s(new file_sink_stream(path));
    if (!s->is_open()) return nullptr;
    return std::unique_ptr<std::ostream>(std::move(s));
}

// Only the thread running the tree counts: no read-modify-write needed.
void test_code_ran() noexcept {
    s_test_code_epoch.store(s_test_code_epoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil
