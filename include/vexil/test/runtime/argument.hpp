#ifndef VEXIL_TEST_RUNTIME_ARGUMENT_HPP
#define VEXIL_TEST_RUNTIME_ARGUMENT_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace vexil {
namespace runtime {

// The per-type identity token is the type's type_info, which compares
// correctly across the shared library boundary.
class VEXIL_TEST_API argument {
public:
    explicit argument(std::type_index value_type) : p_value_type(value_type) {}
    virtual ~argument() = default;

    std::type_index const p_value_type;
};

template <typename T>
class typed_argument : public argument {
public:
    explicit typed_argument(T const& v) : argument(std::type_index(typeid(T))), p_value(v) {}

    T p_value;
};

using argument_ptr = std::shared_ptr<argument>;

class VEXIL_TEST_API arguments_store {
public:
    arguments_store();
    arguments_store(arguments_store const& other);
    arguments_store& operator=(arguments_store const& other);
    ~arguments_store();

    // Keys are views: they must outlive the store (parameter names or the
    // framework's name constants).
    bool has(const_string name) const { return lookup(name) != nullptr; }

    template <typename T>
    T const& get(const_string name) const {
        return const_cast<arguments_store*>(this)->get<T>(name);
    }
    template <typename T>
    T& get(const_string name) {
        argument* const arg = lookup(name);
        if (arg == nullptr) throw_missing(name);
        if (arg->p_value_type != std::type_index(typeid(T))) throw_type_mismatch(name);
        return static_cast<typed_argument<T>&>(*arg).p_value;
    }

    template <typename T>
    void set(const_string name, T const& value) {
        put(name, std::make_shared<typed_argument<T>>(value));
    }
    void clear();

    // The argument object of a parameter, null when there is none. A value
    // written through get's reference changes this object; set and clear
    // replace objects and advance version(), so a holder of the pointer knows
    // when to look again.
    argument_ptr find(const_string name) const;
    std::uint64_t version() const { return m_version; }

private:
    struct table;

    argument* lookup(const_string name) const;
    void put(const_string name, argument_ptr value);
    [[noreturn]] static void throw_missing(const_string name);
    [[noreturn]] static void throw_type_mismatch(const_string name);

    std::unique_ptr<table> m_table;
    std::uint64_t m_version = 0;
};

}  // namespace runtime
}  // namespace vexil

#endif
