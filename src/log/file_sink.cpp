// File sinks that survive test code closing their descriptors.
#include "log/file_sink.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/framework.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vexil::detail::standard_error;
using vexil::detail::standard_output;

namespace vexil {
namespace unit_test {
namespace ut_detail {

namespace {

std::atomic<unsigned> s_test_code_epoch{0};

class file_sink_buffer;
class file_sink_stream_base;
// The open file sinks, for the check of duplicates and of failed writes.
std::vector<file_sink_buffer*>& open_sinks() {
    static std::vector<file_sink_buffer*>* const sinks = new std::vector<file_sink_buffer*>();
    return *sinks;
}

class file_sink_buffer : public std::streambuf {
public:
    // A whole document is written under a temporary name beside its own and
    // renamed into place when complete: a run that ends without completing
    // it (_Exit, SIGKILL) leaves no empty or partial file under that name.
    file_sink_buffer(std::string const& path, bool whole_document)
        : m_given(path), m_final(absolute(path)), m_whole(whole_document && replaceable(m_final)),
          m_path(m_whole ? m_final + part_suffix : m_final) {
        if (m_whole) remember_target();
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        m_open_errno = errno;
        if (m_fd >= 0) remember_identity();
        m_checked_epoch = s_test_code_epoch.load(std::memory_order_relaxed);
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }

    ~file_sink_buffer() override {
        sync();
        auto& sinks = open_sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), this), sinks.end());
        // A document never completed (a listing, no run) leaves nothing behind.
        // A forked child's copy is not the writer.
        if (m_whole && !m_completed && m_fd >= 0 && ::getpid() == m_pid && still_ours()) ::unlink(m_path.c_str());
        if (m_fd >= 0 && still_ours()) ::close(m_fd);
        if (m_lost)
            standard_error() << "Vexil.Test: the file \"" << m_path
                             << "\" lost its descriptor to test code and could not be opened again: it is incomplete"
                             << std::endl;
    }

    bool is_open() const { return m_fd >= 0; }
    int open_errno() const { return m_open_errno; }
    std::string const& given_name() const { return m_given; }
    // Two sinks on one regular file would overwrite each other; devices such
    // as /dev/null take any number of writers.
    bool same_file(file_sink_buffer const& other) const {
        // A whole document's file is named before it exists.
        if ((m_whole || other.m_whole) && m_final == other.m_final) return true;
        return is_open() && other.is_open() && m_regular &&
               ((m_dev == other.m_dev && m_ino == other.m_ino) || other.is_target(m_dev, m_ino) ||
                is_target(other.m_dev, other.m_ino));
    }
    // The file a whole document will replace, as it was when the sink opened.
    bool is_target(dev_t dev, ino_t ino) const { return m_has_target && m_target_dev == dev && m_target_ino == ino; }

    // A document of an earlier run under the name would pass for this run's
    // until the rename: it goes once the sink is accepted.
    void drop_stale_target() {
        struct stat st {};
        if (m_whole && m_has_target && ::stat(m_final.c_str(), &st) == 0 && st.st_dev == m_target_dev &&
            st.st_ino == m_target_ino)
            ::unlink(m_final.c_str());
    }

    // The document is complete: it takes its own name now. One whose writes
    // failed is removed instead, so that no partial document is read.
    void complete() {
        if (!m_whole || m_completed || m_fd < 0 || ::getpid() != m_pid) return;
        sync();
        if (m_write_errno == 0 && !replaceable(m_final)) m_write_errno = EEXIST;
        if (m_write_errno == 0 && still_ours()) {
            if (::rename(m_path.c_str(), m_final.c_str()) == 0) {
                m_completed = true;
                m_path = m_final;
                remember_identity();
            } else {
                m_write_errno = errno;
            }
        }
        if (!m_completed && still_ours()) ::unlink(m_path.c_str());
    }
    // The errno of the first write that failed; 0 when none did.
    int write_errno() {
        sync();
        return m_write_errno;
    }
    // Whether the name no longer leads to the file written (removed or
    // replaced during the run): what was written is out of reach.
    bool name_lost() const {
        if (m_fd < 0 || !m_regular) return false;
        struct stat st {};
        return ::stat(m_path.c_str(), &st) != 0 || st.st_dev != m_dev || st.st_ino != m_ino;
    }
    bool same_file_as_descriptor(int fd) const {
        struct stat st {};
        return is_open() && m_regular && ::fstat(fd, &st) == 0 &&
               ((st.st_dev == m_dev && st.st_ino == m_ino) || is_target(st.st_dev, st.st_ino));
    }
    file_sink_stream_base* owner = nullptr;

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

    // Only a regular file, or nothing, may be replaced by a rename: a device
    // (/dev/null), a pipe or a symbolic link is written to as it is.
    static bool replaceable(std::string const& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
    }

    void remember_target() {
        struct stat st {};
        if (::stat(m_final.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            m_has_target = true;
            m_target_dev = st.st_dev;
            m_target_ino = st.st_ino;
        }
    }

    void remember_identity() {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0) {
            m_dev = st.st_dev;
            m_ino = st.st_ino;
            m_regular = S_ISREG(st.st_mode);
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
            if (m_write_errno == 0) m_write_errno = errno;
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
                if (m_write_errno == 0) m_write_errno = errno;
                return false;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    std::string m_given;
    std::string m_final;  // absolute
    bool m_whole;
    std::string m_path;  // written: m_final, or its temporary name until complete
    int m_fd = -1;
    int m_open_errno = 0;
    int m_write_errno = 0;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    unsigned m_checked_epoch = 0;
    bool m_lost = false;
    bool m_regular = false;
    bool m_completed = false;
    bool m_has_target = false;
    pid_t m_pid = ::getpid();
    dev_t m_target_dev = 0;
    ino_t m_target_ino = 0;
    char m_buffer[8192];
};

class file_sink_stream_base : public std::ostream {
protected:
    file_sink_stream_base() : std::ostream(nullptr) {}
};

class file_sink_stream : public file_sink_stream_base {
public:
    file_sink_stream(std::string const& path, bool whole_document) : m_buffer(path, whole_document) {
        rdbuf(&m_buffer);
        m_buffer.owner = this;
    }
    ~file_sink_stream() override { flush(); }
    file_sink_buffer& buffer() { return m_buffer; }

private:
    file_sink_buffer m_buffer;
};

}  // namespace

char const part_suffix[] = ".part";

std::unique_ptr<std::ostream> open_file_sink(std::string const& path, bool whole_document) {
    std::unique_ptr<file_sink_stream> s(new file_sink_stream(path, whole_document));
    file_sink_buffer& b = s->buffer();
    if (!b.is_open())
        throw framework::setup_error("cannot open the file \"" + path + "\": " + std::strerror(b.open_errno()));
    for (file_sink_buffer const* other : open_sinks())
        if (b.same_file(*other))
            throw framework::setup_error("the file \"" + path + "\" is named by two sinks (also as \"" +
                                         other->given_name() + "\")");
    open_sinks().push_back(&b);
    return std::unique_ptr<std::ostream>(std::move(s));
}

void sink_accepted(std::ostream& os) {
    for (file_sink_buffer* b : open_sinks())
        if (b->owner == &os) b->drop_stale_target();
}

void document_complete(std::ostream& os) {
    for (file_sink_buffer* b : open_sinks())
        if (b->owner == &os) b->complete();
}

void check_apart_from_standard_stream(std::ostream const& standard, std::ostream const* own_file) {
    int const fd = &standard == &standard_output() ? 1 : &standard == &standard_error() ? 2 : -1;
    if (fd < 0) return;
    for (file_sink_buffer const* b : open_sinks())
        if (b->owner != own_file && b->same_file_as_descriptor(fd))
            throw framework::setup_error("the file \"" + b->given_name() + "\" is named by two sinks (also as " +
                                         (fd == 1 ? "\"stdout\"" : "\"stderr\"") + ")");
}

namespace {

// Standard streams keep no errno: the failure is sticky in the stream and in stdio.
bool standard_stream_failed(std::ostream& os) {
    os.flush();
    std::FILE* const f = &os == &standard_output() ? stdout : stderr;
    return os.bad() || std::fflush(f) != 0 || std::ferror(f);
}

}  // namespace

std::string failed_sinks(std::vector<std::ostream*> const& streams_in_use) {
    std::string failures;
    for (file_sink_buffer* b : open_sinks()) {
        if (int const err = b->write_errno())
            failures += "writing to the file \"" + b->given_name() + "\" failed: " + std::strerror(err) + "\n";
        else if (b->name_lost())
            failures += "the file \"" + b->given_name() +
                        "\" was removed or replaced during the run: what was written to it is lost\n";
    }
    bool out_checked = false, err_checked = false;
    for (std::ostream* os : streams_in_use) {
        if (os == &standard_output() && !out_checked) {
            out_checked = true;
            if (standard_stream_failed(standard_output())) failures += "writing to the standard output failed\n";
        } else if (os == &standard_error() && !err_checked) {
            err_checked = true;
            if (standard_stream_failed(standard_error())) failures += "writing to the standard error failed\n";
        }
    }
    return failures;
}

// Only the thread running the tree counts: no read-modify-write needed.
void test_code_ran() noexcept {
    s_test_code_epoch.store(s_test_code_epoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil
