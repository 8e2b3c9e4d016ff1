/*
 * Checks that a callback owns its target as a value: through copies, moves, swaps and assignments,
 * when it is empty, and when it passes arguments on. Three factories build the same sum over
 * targets of different size and kind, and one test drives them from a table. Each target captures
 * an object that counts its live copies, and the count must be back at zero once a round's
 * callbacks are destroyed.
 */
#include <vexil/test/support/callback.hpp>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

using vexil::unit_test::ut_detail::callback;

// Counts live copies, so that a leak or a double destruction shows.
struct tracked {
    static int live;
    int value;
    explicit tracked(int v) : value(v) { ++live; }
    tracked(tracked const& o) : value(o.value) { ++live; }
    // A move counts as one more live object, because the source is still destroyed later and
    // lowers the count itself.
    tracked(tracked&& o) noexcept : value(o.value) { ++live; }
    ~tracked() { --live; }
};
int tracked::live = 0;

int twice(int x) { return 2 * x; }

// One small (kept inside the object) and one large (kept on the heap) target
// of each kind, all computing base + x.
struct target_kind {
    char const* name;
    // A factory instead of a ready callback, so each round starts with a fresh target.
    callback<int(int)> (*make)(int base);
};

callback<int(int)> small_lambda(int base) {
    return [t = tracked(base)](int x) { return t.value + x; };
}
callback<int(int)> large_lambda(int base) {
    // The array is all zeros, so adding pad[0] leaves the sum at base + x while the capture grows
    // by 16 ints.
    std::array<int, 16> const pad{};  // too large to be kept inside the callback
    return [t = tracked(base), pad](int x) { return t.value + x + pad[0]; };
}
// Wraps the lambda twice: the callback's target is the std::function, which owns the lambda in
// turn.
callback<int(int)> from_std_function(int base) {
    return std::function<int(int)>([t = tracked(base)](int x) { return t.value + x; });
}

target_kind const kinds[] = {{"small lambda", &small_lambda},
                             {"large lambda", &large_lambda},
                             {"std::function", &from_std_function}};

TEST(Callback, CopiesMovesAndSwapsKeepEachTargetWhole) {
    for (target_kind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        {
            callback<int(int)> a = kind.make(10);
            EXPECT_EQ(a(1), 11);

            callback<int(int)> copy(a);
            EXPECT_EQ(copy(2), 12);
            EXPECT_EQ(a(2), 12);

            callback<int(int)> moved(std::move(copy));
            // A moved-from callback must read as empty, not just be valid.
            EXPECT_FALSE(copy);
            EXPECT_EQ(moved(3), 13);

            // Always the large target, so for the small lambda the swap exchanges storage of two
            // kinds. The bases 100 and 10 show which target is where.
            callback<int(int)> other = large_lambda(100);
            a.swap(other);
            EXPECT_EQ(a(0), 100);
            EXPECT_EQ(other(0), 10);
            // Swapping with itself must neither lose nor destroy the target.
            other.swap(other);
            EXPECT_EQ(other(0), 10);

            // Assigns over a live target: a held base 100 and now copies base 10, so 5 gives 15.
            a = other;
            EXPECT_EQ(a(5), 15);
            a = small_lambda(7);
            EXPECT_EQ(a(0), 7);
            // moved still has base 10, untouched by what happened to a since it was copied.
            a = std::move(moved);
            EXPECT_EQ(a(0), 10);
            a = nullptr;
            EXPECT_FALSE(a);
        }
        // Stands outside the inner block, whose end destroys the callbacks. A positive count would
        // mean a leak, a negative one a double destruction.
        EXPECT_EQ(tracked::live, 0);
    }
}

TEST(Callback, AnEmptyCallbackThrowsBadFunctionCall) {
    int (*null_function)(int) = nullptr;
    // Three ways to be empty; the null function pointer must not be stored as a target.
    callback<int(int)> const empties[] = {callback<int(int)>(), callback<int(int)>(nullptr),
                                          callback<int(int)>(null_function)};
    for (auto const& empty : empties) {
        EXPECT_FALSE(empty);
        EXPECT_TRUE(empty == nullptr);
        EXPECT_THROW(empty(1), std::bad_function_call);
    }
    // An empty std::function inside is a target; calling it throws the same.
    callback<int(int)> const wrapped = std::function<int(int)>();
    EXPECT_TRUE(wrapped);
    EXPECT_THROW(wrapped(1), std::bad_function_call);
}

TEST(Callback, ForwardsArgumentsAndConvertsBackToStdFunction) {
    callback<int(int)> const f = &twice;
    EXPECT_EQ(f(21), 42);
    std::function<int(int)> const back = f;
    EXPECT_EQ(back(4), 8);

    callback<void(int&)> const bump = [](int& n) { ++n; };
    int n = 1;
    bump(n);
    EXPECT_EQ(n, 2);

    // A unique_ptr cannot be copied, so this compiles only if the argument is moved all the way
    // through.
    callback<std::string(std::unique_ptr<std::string>)> const take = [](std::unique_ptr<std::string> p) {
        return *p + "!";
    };
    EXPECT_EQ(take(std::make_unique<std::string>("moved")), "moved!");

    // A mutable target keeps its state between calls, through a const callback.
    callback<int()> const counter = [k = 0]() mutable { return ++k; };
    counter();
    // The first call left k at 1. If each call worked on a fresh copy of the target, this would
    // give 1 again.
    EXPECT_EQ(counter(), 2);
}

}  // namespace
