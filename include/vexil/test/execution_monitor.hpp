#ifndef VEXIL_TEST_EXECUTION_MONITOR_HPP
#define VEXIL_TEST_EXECUTION_MONITOR_HPP

#include <vexil/test/config.hpp>
#include <vexil/test/support/const_string.hpp>

#include <cstdint>
#include <functional>
#include <memory>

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

// Thrown by guarded code to end silently (after the failure was already logged).
struct VEXIL_TEST_API execution_aborted {};

// A system call the library depends on failed.
class VEXIL_TEST_API system_error {
public:
    explicit system_error(char const* failed_expr);

    std::int64_t p_errno;
    char const* p_failed_exp;
};

class translator_chain;

class VEXIL_TEST_API execution_monitor {
public:
    execution_monitor();
    ~execution_monitor();
    execution_monitor(execution_monitor const&) = delete;
    execution_monitor& operator=(execution_monitor const&) = delete;

    int execute(std::function<int()> const& F);
    void vexecute(std::function<void()> const& F);

    bool p_catch_system_errors;
    bool p_auto_start_dbg;
    std::uint64_t p_timeout;  // microseconds, 0: none
    bool p_use_alt_stack;
    unsigned p_detect_fp_exceptions;

    std::shared_ptr<translator_chain> translator_chain_head;

private:
    int catch_signals(std::function<int()> const& F);

    std::unique_ptr<char[]> alt_stack_buffer;
};

}  // namespace vexil

#endif
