/*
 * Holds one callable of any suitable type behind a fixed signature, using a buffer inside the
 * object and a pointer to a table of functions that know the real type. Construction picks the
 * in-place or the heap model for the type, creates the target and records its table; calls,
 * copies, moves and destruction then go through that table. A null table pointer is the one mark
 * of an empty callback, so the buffer and the pointer must change together.
 */
#ifndef VEXIL_TEST_SUPPORT_CALLBACK_HPP
#define VEXIL_TEST_SUPPORT_CALLBACK_HPP

// The type-erased callable of the framework's interfaces (test bodies,
// preconditions, guarded calls, clean-up actions): the part of std::function
// they use, so that a test source does not pay for <functional>. It is made
// from any callable, a std::function among them, and converts to one.

#include <vexil/test/config.hpp>

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// What calling an empty std::function throws: std::bad_function_call.
[[noreturn]] VEXIL_TEST_API void throw_bad_function_call();

template <typename Signature>
class callback;

template <typename R, typename... Args>
class callback<R(Args...)> {
    // Small callables (function pointers, lambdas capturing two pointers)
    // live inside the object; larger ones on the heap.
    struct storage {
        // Room for two pointers: where a pointer takes 8 bytes this is 16, so a lambda capturing
        // two pointers fits and one capturing three (24 bytes) goes to the heap. The heap model
        // keeps just its pointer here.
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };

    // A hand-made virtual table. Its functions cast the raw storage to one particular type, so
    // they may be applied only to storage that holds a target of that type.
    struct operations {
        R (*invoke)(storage&, Args&&...);
        void (*copy)(storage const& from, storage& to);
        // Moves into `to` and destroys what `from` held.
        void (*relocate)(storage& from, storage& to) noexcept;
        void (*destroy)(storage&) noexcept;
    };

    // The move must not throw because relocate is noexcept: an exception escaping it would end the
    // program. A small type whose move may throw therefore goes to the heap, where relocation
    // moves a pointer only.
    template <typename F>
    static constexpr bool is_local = sizeof(F) <= sizeof(storage) && alignof(F) <= alignof(storage) &&
                                     std::is_nothrow_move_constructible<F>::value;

    template <typename F, bool Local = is_local<F>>
    struct model;

    template <typename F>
    struct model<F, true> {
        // The buffer is declared as bytes, so launder is needed to reach the F that placement new
        // created in it.
        static F& get(storage& s) { return *std::launder(reinterpret_cast<F*>(s.bytes)); }
        static F const& get(storage const& s) { return *std::launder(reinterpret_cast<F const*>(s.bytes)); }
        template <typename G>
        static void create(storage& s, G&& g) {
            ::new (static_cast<void*>(s.bytes)) F(std::forward<G>(g));
        }
        static void copy(storage const& from, storage& to) { create(to, get(from)); }
        // Afterwards the source buffer holds no object, so the caller has to clear or replace the
        // source's table pointer, or the target would be destroyed twice.
        static void relocate(storage& from, storage& to) noexcept {
            create(to, std::move(get(from)));
            get(from).~F();
        }
        static void destroy(storage& s) noexcept { get(s).~F(); }
    };

    template <typename F>
    struct model<F, false> {
        static F*& pointer(storage& s) { return *std::launder(reinterpret_cast<F**>(s.bytes)); }
        static F* pointer(storage const& s) { return *std::launder(reinterpret_cast<F* const*>(s.bytes)); }
        static F& get(storage& s) { return *pointer(s); }
        template <typename G>
        static void create(storage& s, G&& g) {
            ::new (static_cast<void*>(s.bytes)) F*(new F(std::forward<G>(g)));
        }
        // Makes a new heap object from the pointed-to one, so copies of a callback do not share
        // the target's state.
        static void copy(storage const& from, storage& to) { create(to, *pointer(from)); }
        // Ownership passes with the pointer; the target itself stays where it is. The old pointer
        // value remains in the source and must not be deleted through it.
        static void relocate(storage& from, storage& to) noexcept {
            ::new (static_cast<void*>(to.bytes)) F*(pointer(from));
        }
        static void destroy(storage& s) noexcept { delete pointer(s); }
    };

    template <typename F>
    static R invoke(storage& s, Args&&... args) {
        // With a void signature the target's result is dropped, so a callable returning int can be
        // held by a callback<void()>.
        if constexpr (std::is_void<R>::value)
            model<F>::get(s)(std::forward<Args>(args)...);
        else
            return model<F>::get(s)(std::forward<Args>(args)...);
    }

    template <typename F>
    static operations const* operations_of() {
        // One constant table per target type with static lifetime, so callbacks can share its
        // address and copy it freely.
        static constexpr operations ops{&invoke<F>, &model<F>::copy, &model<F>::relocate, &model<F>::destroy};
        return &ops;
    }

    template <typename F, typename = void>
    struct is_target : std::false_type {};
    // Tests the call on an lvalue F, as invoke makes it. A type that fails is removed from
    // overload resolution instead of giving an error inside the constructor.
    template <typename F>
    struct is_target<F, std::void_t<decltype(std::declval<F&>()(std::declval<Args>()...))>>
        : std::bool_constant<std::is_void<R>::value ||
                             std::is_convertible<decltype(std::declval<F&>()(std::declval<Args>()...)), R>::value> {};

    // Only a null function pointer counts as null. An empty std::function is stored as a normal
    // target: the callback then tests true, and calling it throws from the inner function.
    template <typename F>
    static bool is_null(F const& f) {
        if constexpr (std::is_pointer<F>::value)
            return f == nullptr;
        else
            return false;
    }

public:
    callback() noexcept = default;
    callback(std::nullptr_t) noexcept {}  // NOLINT: as std::function

    template <typename F, typename D = typename std::decay<F>::type,
              typename = typename std::enable_if<!std::is_same<D, callback>::value && is_target<D>::value>::type>
    callback(F&& f) {  // NOLINT: implicit, as std::function
        if (is_null(f)) return;
        model<D>::create(m_storage, std::forward<F>(f));
        m_operations = operations_of<D>();
    }

    callback(callback const& other) {
        if (other.m_operations) other.m_operations->copy(other.m_storage, m_storage);
        m_operations = other.m_operations;
    }
    callback(callback&& other) noexcept { take(other); }
    ~callback() { reset(); }

    callback& operator=(callback const& other) {
        // The copy is made first, in a temporary: if it throws, this callback keeps its old
        // target. After the swap the temporary destroys that old target.
        if (this != &other) callback(other).swap(*this);
        return *this;
    }
    callback& operator=(callback&& other) noexcept {
        if (this != &other) {
            // take builds over the buffer without destroying what is there, so the old target has
            // to go first. The self test above keeps this from destroying the very target to be
            // moved.
            reset();
            take(other);
        }
        return *this;
    }
    callback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <typename F, typename D = typename std::decay<F>::type,
              typename = typename std::enable_if<!std::is_same<D, callback>::value && is_target<D>::value>::type>
    callback& operator=(F&& f) {
        callback(std::forward<F>(f)).swap(*this);
        return *this;
    }

    void swap(callback& other) noexcept {
        // Swapping with itself would relocate from a buffer already emptied into held.
        if (this == &other) return;
        storage held;
        if (m_operations) m_operations->relocate(m_storage, held);
        if (other.m_operations) other.m_operations->relocate(other.m_storage, m_storage);
        // The table pointers are exchanged only after the three moves, so m_operations still
        // describes the target waiting in held.
        if (m_operations) m_operations->relocate(held, other.m_storage);
        std::swap(m_operations, other.m_operations);
    }

    explicit operator bool() const noexcept { return m_operations != nullptr; }

    // Calling an empty callback throws std::bad_function_call.
    R operator()(Args... args) const {
        if (!m_operations) throw_bad_function_call();
        return m_operations->invoke(m_storage, std::forward<Args>(args)...);
    }

    friend bool operator==(callback const& c, std::nullptr_t) noexcept { return !c; }
    friend bool operator==(std::nullptr_t, callback const& c) noexcept { return !c; }
    friend bool operator!=(callback const& c, std::nullptr_t) noexcept { return static_cast<bool>(c); }
    friend bool operator!=(std::nullptr_t, callback const& c) noexcept { return static_cast<bool>(c); }

private:
    // Moves other's target into this empty callback and leaves other empty.
    void take(callback& other) noexcept {
        if (other.m_operations) other.m_operations->relocate(other.m_storage, m_storage);
        m_operations = other.m_operations;
        other.m_operations = nullptr;
    }
    // Leaves the callback empty, so a second call does nothing.
    void reset() noexcept {
        if (m_operations) m_operations->destroy(m_storage);
        m_operations = nullptr;
    }

    // Mutable because the call operator is const while the target is invoked as non-const and may
    // change its own state.
    mutable storage m_storage;
    operations const* m_operations = nullptr;
};

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
