#ifndef VEXIL_SRC_EXECUTION_MONITOR_SIGNAL_HANDLER_HPP
#define VEXIL_SRC_EXECUTION_MONITOR_SIGNAL_HANDLER_HPP

#include <vexil/test/execution_monitor.hpp>

#include <atomic>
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
// SIGTERM, SIGINT and SIGHUP while the framework runs (see interruptions below).
void vexil_execution_monitor_termination_handler(int sig, siginfo_t* info, void* context);
// The timer's retries of an interruption that waits for a safe point.
void vexil_execution_monitor_wake_handler(int sig, siginfo_t* info, void* context);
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
    // A termination signal that ends the run: reported as the running unit's fatal error.
    bool termination;
};

// A captured signal; thrown by catch_signals after the jump back.
class system_signal_exception {
public:
    system_signal_exception() noexcept : m_captured(false), m_info() {}

    // Async-signal-safe: copies fields only. info may be null, in which case
    // only the signal number is known.
    void capture(int sig, siginfo_t const* info) noexcept;
    void capture(signal_info const& info) noexcept {
        m_info = info;
        m_captured = true;
    }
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
    int m_choice;  // which of our handlers, on which stack (our_action)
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

    // While one lives, the guarded calls of the batch run library code only
    // (the library's own observers), which changes no disposition, mask or
    // alternate stack: the next call finds the kept ones as they were left
    // and opens without installing them again.
    class library_calls {
    public:
        library_calls() noexcept;
        ~library_calls();
        library_calls(library_calls const&) = delete;
        library_calls& operator=(library_calls const&) = delete;
    };

    // Restores whatever is kept now; the batch goes on.
    static void flush() noexcept;
    static bool active() noexcept;
    // A stack buffer is going away: a kept stack inside it is removed.
    static void forget_stack(char const* alt_stack) noexcept;
};

// The calling thread's alternate signal stack (execution_monitor::alt_stack_size
// bytes), shared by every monitor on the thread: mapped on first need and left
// untouched until a handler runs on it, so it costs no resident memory. Given
// back when the thread exits; the main thread's lasts until the process ends.
// Throws vexil::system_error when it cannot be mapped.
char* thread_alt_stack();

// How many framework critical sections the calling thread is inside.
extern __thread unsigned t_critical_depth __attribute__((tls_model("initial-exec")));
// Something waits for a safe point: checked when a critical section ends.
extern std::atomic<int> s_interruption_waiting;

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
    // begun) a signal is not jumped to this scope. An interruption that came
    // while no scope could take it is acted on here (the call does not start).
    void arm() noexcept {
        m_armed = 1;
        if (s_interruption_waiting.load(std::memory_order_relaxed)) take_waiting_interruption();
    }
    // The guarded call returned: a time-out that was waiting for a safe
    // point is taken now (the return is one), as if it had come in the call.
    void take_waiting_alarm() noexcept {
        if (m_alarm_waiting) take_alarm_now();
    }
    // After a jump back: the signal mask the guarded call started with (the
    // jump point does not save it; opening the scope already read it), and
    // the critical-section depth it started with.
    void restore_mask_after_jump() noexcept;

    // Whole seconds armed for a time-out: the ceiling of microseconds / 10^6.
    static unsigned alarm_seconds(std::uint64_t timeout_microseconds) noexcept;

private:
    friend void ::vexil_execution_monitor_jumping_signal_handler(int, siginfo_t*, void*);
    friend bool try_interrupt(void* context) noexcept;
    void take_waiting_interruption() noexcept;
    [[noreturn]] void take_alarm_now() noexcept;
    void drop_waiting_alarm() noexcept;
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
    // A time-out that came at an unsafe point and waits for a safe one.
    volatile sig_atomic_t m_alarm_waiting;
    signal_info m_alarm_info;
    unsigned m_critical_base;  // the thread's critical-section depth when the scope opened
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

// ---------------------------------------------------------------------------
// Safe points for asynchronous interruptions (a time-out's SIGALRM, a
// termination signal). Such an interruption never jumps out of code that
// holds state the rest of the run needs: the framework's own logging and
// reporting (critical sections, below), or the C and C++ runtime, the
// unwinder and the dynamic loader (told by the interrupted program counter,
// against their text ranges recorded at start-up). Landing there, the
// handler records the interruption; the end of the critical section acts on
// it, and a short timer retries until the body is somewhere else. A body
// that stays there (found at the same place) past the grace period, or keeps
// running inside such code past the longer bound, is interrupted anyway.
constexpr long interruption_retry_microseconds = 2000;
constexpr long interruption_grace_microseconds = 50000;
constexpr long interruption_bound_microseconds = 500000;
// A termination not acted on after this long (the run thread never reached a
// point where it could be) ends the process at once.
constexpr long termination_deadline_microseconds = 5000000;

void act_on_waiting_interruption() noexcept;

inline void enter_critical_section() noexcept {
    ++t_critical_depth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}
inline void leave_critical_section() noexcept {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    --t_critical_depth;
    if (s_interruption_waiting.load(std::memory_order_relaxed)) act_on_waiting_interruption();
}

class critical_section {
public:
    critical_section() noexcept { enter_critical_section(); }
    ~critical_section() { leave_critical_section(); }
    critical_section(critical_section const&) = delete;
    critical_section& operator=(critical_section const&) = delete;
};

// Normal context, on the thread that will open guarded calls: records the
// runtime's text ranges (once) and prepares the retry timer for this thread.
void prepare_interruptions() noexcept;
// Whether the program counter lies in the C or C++ runtime, the unwinder or
// the loader. Lock-free.
bool in_runtime_text(std::uintptr_t pc) noexcept;

// Termination signals. Installed (where the disposition is the default) from
// before the first document is opened until the documents are closed; the
// handler records the signal and gets the run thread out of the body at a
// safe point, as a fatal error of the running unit; the run is then completed
// on the framework's own stack and the process ended by the same signal. A
// second termination signal ends the process at once.
void install_termination_handlers() noexcept;
void restore_termination_handlers() noexcept;
// While the tree executes: a termination may end the running body.
void set_termination_jumps(bool allowed) noexcept;
// The termination signal received (0: none).
int termination_received() noexcept;
// Ends the process by the signal, as if it had never been caught.
[[noreturn]] void end_by_signal(int sig) noexcept;

}  // namespace detail
}  // namespace vexil

#endif
