// Standard descriptors closed when the process started.
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vexil {
namespace unit_test {
namespace {

// Taken by /dev/null when the library is loaded, before any static object of
// the test module runs: a log, report or pattern file opened later never
// becomes standard output or error, and what goes to a standard stream that
// was closed is still written nowhere.
struct standard_descriptors_reserved {
    standard_descriptors_reserved() {
        for (int fd = 0; fd <= 2; ++fd) {
            if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
            int const null_fd = ::open("/dev/null", O_RDWR);
            if (null_fd > fd) {
                ::dup2(null_fd, fd);
                ::close(null_fd);
            }
        }
    }
} const s_standard_descriptors;

}  // namespace
}  // namespace unit_test
}  // namespace vexil
