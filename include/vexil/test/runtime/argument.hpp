#ifndef VEXIL_TEST_RUNTIME_ARGUMENT_HPP
#define VEXIL_TEST_RUNTIME_ARGUMENT_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/runtime/errors.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <map>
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
    // Keys are views: they must outlive the store (parameter names or the
    // framework's name constants).
    bool has(const_string name) const { return m_arguments.find(name) != m_arguments.end(); }

    template <typename T>
    T const& get(const_string name) const {
        return const_cast<arguments_store*>(this)->get<T>(name);
    }

    template <typename T>
    T& get(const_string name) {
        auto found = m_arguments.find(name);
        if (found == m_arguments.end())
            throw access_to_missing_argument() << "There is no argument provided for parameter " << name;
        argument& arg = *found->second;
        if (arg.p_value_type != std::type_index(typeid(T)))
            throw arg_type_mismatch() << "Access with invalid type for argument corresponding to parameter "
                                      << name;
        return static_cast<typed_argument<T>&>(arg).p_value;
    }

    template <typename T>
    void set(const_string name, T const& value) {
        m_arguments[name] = std::make_shared<typed_argument<T>>(value);
        ++m_version;
    }

    void clear() {
        m_arguments.clear();
        ++m_version;
    }

    // The argument object of a parameter, null when there is none. A value
    // written through get's reference changes this object; set and clear
    // replace objects and advance version(), so a holder of the pointer knows
    // when to look again.
    argument_ptr find(const_string name) const {
        auto const found = m_arguments.find(name);
        return found == m_arguments.end() ? argument_ptr() : found->second;
    }
    std::uint64_t version() const { return m_version; }

private:
    std::map<const_string, argument_ptr> m_arguments;
    std::uint64_t m_version = 0;
};

}  // namespace runtime
}  // namespace vexil

#endif
