// Support of the declaration macros: generated test cases and their names.
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_suite.hpp>

#include <string>
#include <utility>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// A case named conv with a type shown as int becomes conv<int>, so the cases of one template stay
// distinct by type.
std::string template_case_name(const_string name, std::type_info const& type) {
    return name.str() + "<" + test_tools::tt_detail::readable_type_name(type) + ">";
}

// The number isn't padded: index 0 gives _0 and index 12 gives _12.
std::string data_case_name(std::size_t index) { return "_" + std::to_string(index); }

case_list_gen::case_list_gen(const_string file, std::uint64_t line, std::vector<entry> entries)
    : m_file(file), m_line(line), m_entries(std::move(entries)), m_index(0) {}

// Hands out a new test case per entry, then null to mark the end. Although const, it advances
// m_index, and nothing here sets it back, so a generator can be walked once.
test_unit* case_list_gen::next() const {
    if (m_index >= m_entries.size()) return nullptr;
    entry const& e = m_entries[m_index++];
    return new test_case(const_string(e.name), m_file, m_line, e.body);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil
