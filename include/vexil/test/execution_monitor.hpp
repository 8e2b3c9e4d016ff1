#ifndef VEXIL_TEST_EXECUTION_MONITOR_HPP
#define VEXIL_TEST_EXECUTION_MONITOR_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/execution_aborted.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vexil {

// The uniform error record produced by a guarded call. It owns no memory:
// the message is a view (usually into the monitor's static buffer).
class VEXIL_TEST_API execution_exception {
public:
    enum error_code : std::uint32_t {
        no_error = 0,
        user_error = 200,
        cpp_exception_error = 205,
        system_error = 210,
        timeout_error = 215,
        user_fatal_error = 220,
        system_fatal_error = 225
    };

    struct VEXIL_TEST_API location {
        explicit location(char const* file_name = nullptr, std::uint64_t line_num = 0, char const* func = nullptr);
        location(const_string file_name, std::uint64_t line_num, char const* func = nullptr);

        const_string file_name;
        std::uint64_t line_num;
        const_string function;
    };

    execution_exception(error_code ec, const_string what_msg, location const& loc);

    error_code code() const { return m_error_code; }
    const_string what() const { return m_what; }
    location const& where() const { return m_location; }

private:
    error_code m_error_code;
    const_string m_what;
    location m_location;
};

// A system call the library depends on failed.
class VEXIL_TEST_API system_error {
public:
    explicit system_error(char const* failed_expr);

    std::int64_t p_errno;
    char const* p_failed_exp;
};

// One link of the chain of user exception translators. The monitor calls the
// head link instead of the guarded callable; each link calls the rest of the
// chain (finally the callable) and translates exceptions of its own type.
class VEXIL_TEST_API translator_chain {
public:
    virtual ~translator_chain();

    // Calls F through the rest of the chain, translating on the way.
    virtual int operator()(unit_test::ut_detail::callback<int()> const& F) = 0;
    // The exception type this link translates.
    virtual std::type_info const& exception_type() const noexcept = 0;

protected:
    int call_next(unit_test::ut_detail::callback<int()> const& F) { return m_next ? (*m_next)(F) : F(); }

private:
    friend class execution_monitor;
    std::shared_ptr<translator_chain> m_next;
};

namespace detail {

template <typename ExceptionType, typename Translator>
class exception_translator final : public translator_chain {
public:
    explicit exception_translator(Translator tr) : m_translator(std::move(tr)) {}

    int operator()(unit_test::ut_detail::callback<int()> const& F) override {
        try {
            return call_next(F);
        } catch (ExceptionType const& e) {
            if constexpr (std::is_void<decltype(m_translator(e))>::value) {
                m_translator(e);
                return 0;
            } else {
                return static_cast<int>(m_translator(e));
            }
        }
    }
    std::type_info const& exception_type() const noexcept override { return typeid(ExceptionType); }

private:
    Translator m_translator;
};

}  // namespace detail

class VEXIL_TEST_API execution_monitor {
public:
    execution_monitor();
    ~execution_monitor();
    execution_monitor(execution_monitor const&) = delete;
    execution_monitor& operator=(execution_monitor const&) = delete;

    // Runs F under guard. Returns F's result, or 0 when F ended with
    // execution_aborted; every other failure (exception, fatal signal,
    // time-out) leaves as an execution_exception.
    int execute(unit_test::ut_detail::callback<int()> const& F);
    // The same for a callable without result.
    void vexecute(unit_test::ut_detail::callback<void()> const& F);

    // Translators: register_exception_translator<E>(tr) makes a guarded call
    // that throws an E (or something derived from it) call tr(e) with the
    // caught object. tr may throw (for example a standard exception with a
    // better text, which the monitor then reports) or report the failure itself
    // and return; the call then ends normally and execute returns tr's result
    // (0 when tr returns nothing). The most recently registered translator is
    // tried first; an exception thrown by a translator can be translated by a
    // translator registered before it.
    template <typename ExceptionType, typename Translator>
    void register_exception_translator(Translator tr) {
        add_translator(std::make_shared<detail::exception_translator<ExceptionType, Translator>>(std::move(tr)));
    }
    // Removes the most recently registered translator for exactly this type;
    // returns whether there was one.
    template <typename ExceptionType>
    bool erase_exception_translator() {
        return remove_translator(typeid(ExceptionType));
    }
    void clear_exception_translators();

    bool p_catch_system_errors;
    bool p_auto_start_dbg;
    std::uint64_t p_timeout;  // microseconds, 0: none
    bool p_use_alt_stack;
    unsigned p_detect_fp_exceptions;

    static constexpr std::size_t alt_stack_size = 131072;

private:
    int catch_signals(unit_test::ut_detail::callback<int()> const& F);
    void add_translator(std::shared_ptr<translator_chain> link);
    bool remove_translator(std::type_info const& type);

    // Outermost link first; the newest link is innermost.
    std::shared_ptr<translator_chain> translator_chain_head;
    // Unused, kept for the layout: the alternate stack is the thread's, shared by its monitors.
    [[maybe_unused]] char* alt_stack_buffer;
};

// Free-function spelling of execution_monitor::register_exception_translator.
template <typename ExceptionType, typename Translator>
void register_exception_translator(execution_monitor& monitor, Translator tr) {
    monitor.register_exception_translator<ExceptionType>(std::move(tr));
}

template <typename ExceptionType>
bool erase_exception_translator(execution_monitor& monitor) {
    return monitor.erase_exception_translator<ExceptionType>();
}

}  // namespace vexil

#endif
