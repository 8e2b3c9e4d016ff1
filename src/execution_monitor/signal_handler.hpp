#ifndef VEXIL_SRC_EXECUTION_MONITOR_SIGNAL_HANDLER_HPP
#define VEXIL_SRC_EXECUTION_MONITOR_SIGNAL_HANDLER_HPP

#include <vexil/test/execution_monitor.hpp>

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <sys/types.h>

extern "C" {
// The SA_SIGINFO handlers installed while a guarded call runs: the first
// records the signal and jumps back to the innermost scope; the second first
// tries to attach a debugger.
void vexil_execution_monitor_jumping_signal_handler(int sig, siginfo_t* info, void* context);
void vexil_execution_monitor_attaching_signal_handler(int sig, siginfo_t* info, void* context);
}

namespace vexil {
namespace detail {

// The fields of a siginfo_t the report needs, copied inside the handler.
struct signal_info {
    int signo;
    int code;
    pid_t pid;
    uid_t uid;
    void* addr;
};

// A captured signal; thrown by catch_signals after the jump back.
class system_signal_exception {
public:
    system_signal_exception() noexcept : m_captured(false), m_info() {}

    // Async-signal-safe: copies fields only. info may be null, in which case
    // only the signal number is known.
    void capture(int sig, siginfo_t const* info) noexcept;
    void clear() noexcept { m_captured = false; }

    bool captured() const noexcept { return m_captured; }
    signal_info const& info() const noexcept { return m_info; }

    // Throws the execution_exception describing the signal; returns when
    // nothing was captured.
    void report() const;

private:
    bool m_captured;
    signal_info m_info;
};

// Called on the faulting thread when a fatal signal hits a thread other than
// the one whose guarded call is open (or last was): it cannot jump back, so
// the handler hands the captured signal to this, then lets the signal have
// its default effect. Null: the default effect at once.
using foreign_fault_handler = void (*)(system_signal_exception const&);
void set_foreign_fault_handler(foreign_fault_handler handler) noexcept;

// One disposition owned by a scope.
class signal_action {
public:
    signal_action() noexcept;
    // When install is true and the signal has its default disposition, installs
    // the monitor's handler; any other disposition (ignore, or a handler of the
    // program's own) stays in force. Throws vexil::system_error when sigaction fails.
    // With park (the outermost scope while a signal_batch lives) the installed
    // handler stays in place when the scope closes.
    signal_action(int sig, bool install, bool attach_dbg, char* alt_stack, bool park = false);
    ~signal_action();
    signal_action(signal_action const&) = delete;
    signal_action& operator=(signal_action const&) = delete;

    bool installed() const noexcept { return m_installed; }

private:
    int m_sig;
    bool m_installed;
    bool m_park;
    bool m_from_kept;
    struct sigaction m_new_action;
    struct sigaction m_old_action;
};

// While one lives, the outermost scope leaves its handlers and alternate stack
// in place when it closes, and the next outermost scope takes them over with
// one call per signal instead of three; the dispositions and the stack found
// before the first scope are restored when the last batch ends, or earlier by
// flush(). For a run in which only library code executes between guarded
// calls, where the dispositions in between cannot be observed. SIGALRM is
// never kept.
class signal_batch {
public:
    signal_batch() noexcept;
    ~signal_batch();
    signal_batch(signal_batch const&) = delete;
    signal_batch& operator=(signal_batch const&) = delete;

    // Restores whatever is kept now; the batch goes on.
    static void flush() noexcept;
    static bool active() noexcept;
    // A monitor's buffer is going away: a kept stack inside it is removed.
    static void forget_stack(char const* alt_stack) noexcept;
};

// One open signal-handling scope around a guarded call. Scopes nest through
// prev_handler; the innermost is the target of every jump.
class signal_handler {
public:
    signal_handler(bool catch_system_errors, bool catch_fpe, std::uint64_t timeout_microseconds, bool attach_dbg,
                   char* alt_stack);
    ~signal_handler();
    signal_handler(signal_handler const&) = delete;
    signal_handler& operator=(signal_handler const&) = delete;

    static signal_handler* active() noexcept { return s_active_handler; }
    static sigjmp_buf& jump_buffer() noexcept { return s_active_handler->m_jump_buffer; }
    static system_signal_exception const& captured_signal() noexcept { return s_active_handler->m_captured_signal; }

    // Marks the jump-back point as set; before that (and once closing has
    // begun) a signal is not jumped to this scope.
    void arm() noexcept { m_armed = 1; }
    // After a jump back: the signal mask the guarded call started with (the
    // jump point does not save it; opening the scope already read it).
    void restore_mask_after_jump() noexcept;

    // Whole seconds armed for a time-out: the ceiling of microseconds / 10^6.
    static unsigned alarm_seconds(std::uint64_t timeout_microseconds) noexcept;

private:
    friend void ::vexil_execution_monitor_jumping_signal_handler(int, siginfo_t*, void*);
    static sigset_t const& handled_signals(bool catch_system_errors, bool catch_fpe, bool timeout) noexcept;
    static sigset_t make_set(int choice) noexcept;
    bool outermost_in_batch() const noexcept { return m_prev_handler == nullptr && signal_batch::active(); }

    signal_handler* m_prev_handler;
    std::uint64_t m_timeout;
    signal_action m_ILL_action;
    signal_action m_FPE_action;
    signal_action m_SEGV_action;
    signal_action m_BUS_action;
    signal_action m_ABRT_action;
    signal_action m_ALRM_action;
    sigjmp_buf m_jump_buffer;
    system_signal_exception m_captured_signal;
    volatile sig_atomic_t m_armed;
    // The handled signals are unblocked while the scope is open, so that
    // test code that blocked one earlier cannot disarm the monitor.
    sigset_t const* m_handled;
    sigset_t m_mask_at_open;
    bool m_mask_read;  // m_mask_at_open holds the mask the call started with
    bool m_reblock;  // some handled signal was blocked before: blocked again at close
    bool m_installed_alt_stack;
    bool m_park_alt_stack;
    char* m_alt_stack;

    static signal_handler* volatile s_active_handler;
};

// The thread that opened the last outermost scope: the only one a signal may
// jump on. True on every thread before any scope was opened.
bool on_guarded_thread() noexcept;

}  // namespace detail
}  // namespace vexil

#endif
