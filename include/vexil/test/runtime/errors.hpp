/*
 * Provides the exceptions for runtime parameters. param_error carries the name and the message,
 * init_error and input_error split the concrete types into two families that can be caught
 * separately, and specific_param_error adds operator<< so that a message can be composed inside
 * the throw expression.
 */
#ifndef VEXIL_TEST_RUNTIME_ERRORS_HPP
#define VEXIL_TEST_RUNTIME_ERRORS_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>

#include <exception>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vexil {
namespace runtime {

class VEXIL_TEST_API param_error : public std::exception {
public:
    // The pointer leads into msg, so streaming more text onto the exception or destroying it
    // invalidates the result.
    char const* what() const noexcept override { return msg.c_str(); }

    // A view, unlike msg, which owns its text: the name's characters must outlive the exception,
    // including while it unwinds to a distant handler.
    const_string param_name;
    std::string msg;

protected:
    explicit param_error(const_string pn) : param_name(pn) {}
};

class VEXIL_TEST_API init_error : public param_error {
protected:
    explicit init_error(const_string pn) : param_error(pn) {}
};

class VEXIL_TEST_API input_error : public param_error {
protected:
    explicit input_error(const_string pn) : param_error(pn) {}
};

// Appends what writing the value to an output stream writes: the string
// stream stays in the library.
VEXIL_TEST_API void append_streamed(std::string& out, void (*write)(std::ostream&, void const*), void const* value);
// Restores the type that append_streamed's void pointer drops, so T must be the type of the object
// whose address is passed along with this function.
template <typename T>
void write_streamed(std::ostream& os, void const* value) {
    os << *static_cast<T const*>(value);
}

// Lets a message be built by streaming values onto a fresh exception.
template <typename Derived, typename Base>
class specific_param_error : public Base {
protected:
    explicit specific_param_error(const_string pn) : Base(pn) {}

public:
    // Chosen for temporaries. Returning Derived&& keeps the concrete type through a chain, so
    // throw format_error(name) << a << b throws a format_error; returning the base type would
    // slice it and miss handlers for format_error.
    template <typename T>
    Derived&& operator<<(T const& val) && {
        append(val);
        return static_cast<Derived&&>(*this);
    }
    // Chosen for a named exception, whose message can grow over several statements before it is
    // thrown.
    template <typename T>
    Derived& operator<<(T const& val) & {
        append(val);
        return static_cast<Derived&>(*this);
    }

private:
    template <typename T>
    void append(T const& val) {
        // Text is appended directly as a character range, and other values go through a stream.
        // The discarded branch is not instantiated, so a type convertible to const_string needs no
        // stream operator.
        if constexpr (std::is_convertible<T const&, const_string>::value) {
            const_string s(val);
            this->msg.append(s.begin(), s.end());
        } else {
            append_streamed(this->msg, &write_streamed<T>, &val);
        }
    }
};

// Each type passes itself as Derived, which is what makes the casts in operator<< valid. The
// closing semicolon comes from the place of use.
#define VEXIL_RT_SPECIFIC_ERROR(type, base)                                                               \
    class VEXIL_TEST_API type : public specific_param_error<type, base> {                                  \
    public:                                                                                                \
        explicit type(const_string pn = const_string()) : specific_param_error<type, base>(pn) {}          \
    }

VEXIL_RT_SPECIFIC_ERROR(access_to_missing_argument, init_error);
VEXIL_RT_SPECIFIC_ERROR(arg_type_mismatch, init_error);
VEXIL_RT_SPECIFIC_ERROR(invalid_cla_id, init_error);
VEXIL_RT_SPECIFIC_ERROR(duplicate_param, init_error);
VEXIL_RT_SPECIFIC_ERROR(conflicting_param, init_error);
VEXIL_RT_SPECIFIC_ERROR(invalid_param_spec, init_error);
// From here on the base is input_error, so a handler for init_error does not catch these.
VEXIL_RT_SPECIFIC_ERROR(format_error, input_error);
VEXIL_RT_SPECIFIC_ERROR(duplicate_arg, input_error);
VEXIL_RT_SPECIFIC_ERROR(missing_req_arg, input_error);

#undef VEXIL_RT_SPECIFIC_ERROR

class VEXIL_TEST_API unrecognized_param : public specific_param_error<unrecognized_param, input_error> {
public:
    // Written out because the macro's constructor takes only a name. This one leaves param_name
    // empty and moves the list into suggestions.
    explicit unrecognized_param(std::vector<std::string> type_candidates)
        : specific_param_error<unrecognized_param, input_error>(const_string()), suggestions(std::move(type_candidates)) {}

    std::vector<std::string> suggestions;
};

class VEXIL_TEST_API ambiguous_param : public specific_param_error<ambiguous_param, input_error> {
public:
    explicit ambiguous_param(std::vector<std::string> type_candidates)
        : specific_param_error<ambiguous_param, input_error>(const_string()), candidates(std::move(type_candidates)) {}

    std::vector<std::string> candidates;
};

}  // namespace runtime
}  // namespace vexil

#endif
