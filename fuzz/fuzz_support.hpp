// Helpers shared by the fuzz targets.
#ifndef VEXIL_FUZZ_SUPPORT_HPP
#define VEXIL_FUZZ_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

// The input cut at every separator byte; at most max_parts parts (the last one
// keeps the rest).
inline std::vector<std::string> split(std::uint8_t const* data, std::size_t size, char separator,
                                      std::size_t max_parts) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        char const c = static_cast<char>(data[i]);
        if (c == separator && parts.size() < max_parts)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Swallows whatever the library writes to the standard streams.
class null_buffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(char const*, std::streamsize n) override { return n; }
};

inline void silence_standard_streams() {
    static null_buffer sink;
    std::cout.rdbuf(&sink);
    std::cerr.rdbuf(&sink);
    std::clog.rdbuf(&sink);
}

// Runs the target inside a fresh private directory, so that files it may
// create (sinks, pattern files) stay there.
inline std::string enter_scratch_directory(char const* tag) {
    char const* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/vexil_fuzz_" + tag + "_XXXXXX";
    if (!::mkdtemp(&dir[0]) || ::chdir(dir.c_str()) != 0) {
        std::perror("scratch directory");
        std::abort();
    }
    return dir;
}

// A broken promise of the code under test: reported as a crash.
[[noreturn]] inline void fail(char const* what, std::string const& detail = std::string()) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace fuzz

#endif
