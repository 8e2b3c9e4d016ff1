// What --build_info and the JUnit properties report: platform, compiler,
// standard library and library version, fixed when the library is built.
#include <vexil/test/support/build_info.hpp>

#include <ciso646>  // defines the standard library's identification macros
#include <sstream>

#define VEXIL_STRINGIZE_(x) #x
#define VEXIL_STRINGIZE(x) VEXIL_STRINGIZE_(x)

namespace vexil {
namespace build_info {

std::string const& platform() {
    static std::string const s(VEXIL_TEST_PLATFORM_NAME);
    return s;
}

std::string const& compiler() {
    static std::string const s =
#if defined(__clang__)
        "Clang version " __clang_version__;
#elif defined(__GNUC__)
        "GNU C++ version " __VERSION__;
#else
        "Unknown C++ compiler";
#endif
    return s;
}

std::string const& stl() {
    static std::string const s = [] {
        std::ostringstream os;
#if defined(__GLIBCXX__)
        os << "GNU libstdc++ version " << __GLIBCXX__;
#elif defined(_LIBCPP_VERSION)
        os << "libc++ version " << _LIBCPP_VERSION;
#else
        os << "Unknown standard library";
#endif
        return os.str();
    }();
    return s;
}

std::string const& version() {
    static std::string const s = VEXIL_STRINGIZE(VEXIL_TEST_VERSION_MAJOR) "." VEXIL_STRINGIZE(
        VEXIL_TEST_VERSION_MINOR) "." VEXIL_STRINGIZE(VEXIL_TEST_VERSION_PATCH);
    return s;
}

}  // namespace build_info
}  // namespace vexil
