#include <vexil/test/support/xml_escape.hpp>

namespace vexil {
namespace utils {

void print_escaped(std::ostream& os, const_string value) {
    char const* run = value.begin();
    for (char const* p = value.begin(); p != value.end(); ++p) {
        char const* entity = nullptr;
        switch (*p) {
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '&': entity = "&amp;"; break;
        case '\'': entity = "&apos;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        os.write(run, p - run);
        os << entity;
        run = p + 1;
    }
    os.write(run, value.end() - run);
}

void print_escaped_cdata(std::ostream& os, const_string value) {
    static const_string const cdata_end("]]>");
    for (;;) {
        auto pos = value.find(cdata_end);
        if (pos == const_string::npos) break;
        os << value.substr(0, pos) << "]]" << "]]>" << "<![CDATA[" << ">";
        value.trim_left(pos + cdata_end.size());
    }
    os << value;
}

}  // namespace utils

namespace unit_test {
namespace output {

const_string file_basename(const_string path) {
    char const* last = path.begin();
    for (char const* p = path.begin(); p != path.end(); ++p)
        if (*p == '/' || *p == '\\') last = p + 1;
    return const_string(last, path.end());
}

}  // namespace output
}  // namespace unit_test
}  // namespace vexil
