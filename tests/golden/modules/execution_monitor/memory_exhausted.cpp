// Memory exhausted by a test case that goes on holding it:
//   gm_memory_exhausted [framework arguments]
// Tree: suite s (line 10) with the cases before (11), faulty (12) and after
// (13). The module's own operator new stands for the system: once faulty has
// exhausted memory (what was left: 256 KiB), only what is freed again can be
// allocated.
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test.hpp>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

bool g_exhausted = false;
std::size_t g_budget = 0;

constexpr std::size_t header = alignof(std::max_align_t);

void* allocate(std::size_t n) {
    for (;;) {
        if (!g_exhausted || g_budget >= n) {
            if (void* p = std::malloc(n + header)) {
                if (g_exhausted) g_budget -= n;
                *static_cast<std::size_t*>(p) = n;
                return static_cast<char*>(p) + header;
            }
        }
        std::new_handler const handler = std::get_new_handler();
        if (!handler) return nullptr;
        handler();
        g_budget += std::size_t{1} << 20;
    }
}

void release(void* p) {
    if (!p) return;
    void* const block = static_cast<char*>(p) - header;
    if (g_exhausted) g_budget += *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// A new handler may throw bad_alloc: the nothrow forms then return null.
void* operator new(std::size_t n, std::nothrow_t const&) noexcept {
    try {
        return allocate(n);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::nothrow_t const& nt) noexcept { return ::operator new(n, nt); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::nothrow_t const&) noexcept { release(p); }
void operator delete[](void* p, std::nothrow_t const&) noexcept { release(p); }

namespace ut = vexil::unit_test;
namespace tt = vexil::test_tools::tt_detail;

namespace {

char const* const file = "memory_exhausted.cpp";

void pass(std::size_t line) {
    tt::report_assertion(vexil::test_tools::assertion_result(true), vexil::lazy_ostream::instance() << "ok", file,
                         line, tt::tl_check, tt::ct_pred, 0);
}

// Takes what is left and keeps it until the end of the program.
struct held_blocks {
    std::vector<void*> blocks;
    ~held_blocks() {
        g_exhausted = false;
        for (void* p : blocks) ::operator delete(p);
    }
} g_held_blocks;
std::vector<void*>& g_held = g_held_blocks.blocks;

void exhaust_and_hold() {
    g_held.reserve(1024);
    g_exhausted = true;
    g_budget = std::size_t{256} << 10;
    try {
        for (;;) g_held.push_back(::operator new(std::size_t{16} << 10));
    } catch (std::bad_alloc const&) {
    }
}

bool init() {
    ut::master_test_suite_t& master = ut::framework::master_test_suite();
    ut::test_suite* s = new ut::test_suite("s", file, 10);
    master.add(s);
    s->add(new ut::test_case("before", file, 11, [] { pass(11); }));
    s->add(new ut::test_case("faulty", file, 12, [] { exhaust_and_hold(); }));
    s->add(new ut::test_case("after", file, 13, [] { pass(13); }));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
