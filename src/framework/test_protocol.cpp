// Sharding and the marker files of the test protocol.
#include "framework/test_protocol.hpp"

#include "framework/framework_state.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

namespace {

// A variable of the protocol: absent, or set to a plain decimal number. Blanks,
// signs and empty values are refused rather than guessed at.
bool read_unsigned(char const* name, unsigned& value) {
    char const* const text = std::getenv(name);
    if (!text) return false;
    bool digits = *text != '\0';
    for (char const* c = text; *c; ++c) digits = digits && *c >= '0' && *c <= '9';
    unsigned long v = 0;
    if (digits) {
        errno = 0;
        v = std::strtoul(text, nullptr, 10);
    }
    if (!digits || errno != 0 || v > 1000000u)
        throw setup_error(std::string("Invalid test sharding: ") + name + "=\"" + text + "\" is not a number");
    value = static_cast<unsigned>(v);
    return true;
}

void touch(char const* name) {
    char const* const path = std::getenv(name);
    if (!path || !*path) return;
    int const fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

class enabled_cases : public test_tree_visitor {
public:
    using test_tree_visitor::visit;
    void visit(test_case const& tc) override { ids.push_back(tc.id); }
    std::vector<test_unit_id> ids;
};

std::vector<test_unit_id>& s_other_shards() {
    static std::vector<test_unit_id> ids;
    return ids;
}

std::size_t find_root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

shard_spec shard_from_environment() {
    shard_spec s;
    bool const has_total = read_unsigned("TEST_TOTAL_SHARDS", s.total);
    bool const has_index = read_unsigned("TEST_SHARD_INDEX", s.index);
    if (!has_total && !has_index) return shard_spec();
    // Half a shard setting would run some subset in silence.
    if (!has_index)
        throw setup_error("Invalid test sharding: TEST_TOTAL_SHARDS=" + std::to_string(s.total) +
                          " without TEST_SHARD_INDEX");
    if (!has_total)
        throw setup_error("Invalid test sharding: TEST_SHARD_INDEX=" + std::to_string(s.index) +
                          " without TEST_TOTAL_SHARDS");
    if (s.total == 0) throw setup_error("Invalid test sharding: TEST_TOTAL_SHARDS=0");
    if (s.index >= s.total)
        throw setup_error("Invalid test sharding: TEST_SHARD_INDEX=" + std::to_string(s.index) +
                          " is not below TEST_TOTAL_SHARDS=" + std::to_string(s.total));
    touch("TEST_SHARD_STATUS_FILE");
    return s;
}

void apply_shard(test_unit_id root, shard_spec const& shard) {
    enabled_cases cases;
    traverse_test_tree(root, cases, false);
    std::vector<test_unit_id>& ids = cases.ids;
    std::sort(ids.begin(), ids.end());

    std::map<test_unit_id, std::size_t> index_of;
    for (std::size_t i = 0; i < ids.size(); ++i) index_of[ids[i]] = i;
    std::vector<std::size_t> parent(ids.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    auto const join = [&](std::size_t a, std::size_t b) {
        std::size_t const ra = find_root(parent, a), rb = find_root(parent, b);
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
    };

    // A case, and the suites around it, may depend on cases or on suites: each
    // enabled case involved joins the case's group.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (test_unit_id u = ids[i]; u != invalid_test_unit_id;) {
            test_unit const& tu = framework::get(u, unit_type_any);
            for (test_unit_id dep : tu.dependencies) {
                enabled_cases below;
                traverse_test_tree(dep, below, false);
                for (test_unit_id c : below.ids) {
                    auto const it = index_of.find(c);
                    if (it != index_of.end()) join(i, it->second);
                }
            }
            if (u == root) break;
            u = tu.parent_id;
        }
    }

    // Groups numbered by their first case, in declaration order.
    std::map<std::size_t, unsigned> group_number;
    state& st = s_frk_state();
    std::vector<test_unit_id>& others = s_other_shards();
    others.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::size_t const r = find_root(parent, i);
        auto const found = group_number.emplace(r, static_cast<unsigned>(group_number.size())).first;
        if (found->second % shard.total != shard.index) {
            framework::get(ids[i], unit_type_any).effective_status = test_unit::status_disabled;
            others.push_back(ids[i]);  // ids ascend: the list stays sorted
        }
    }
    st.finalize_run_status(root);
}

bool in_other_shard(test_unit_id id) {
    std::vector<test_unit_id> const& others = s_other_shards();
    return !others.empty() && std::binary_search(others.begin(), others.end(), id);
}

premature_exit_marker::premature_exit_marker() : m_created(false), m_device(0), m_inode(0) {
    char const* const path = std::getenv("TEST_PREMATURE_EXIT_FILE");
    if (!path || !*path) return;
    // Only a file this run creates is ours to remove: an existing file (data,
    // a device node) is left as it is.
    int const fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        m_path = path;
        m_device = st.st_dev;
        m_inode = st.st_ino;
        m_created = true;
    }
    ::close(fd);
}

premature_exit_marker::~premature_exit_marker() {
    if (!m_created) return;
    // Test code may have replaced the file in the meantime: remove the one created.
    struct stat st;
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(m_path.c_str());
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
