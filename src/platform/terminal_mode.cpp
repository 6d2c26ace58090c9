// The mode the layer runs in, the raw keyboard, and the promise that the
// user's terminal settings come back however the process ends: a normal exit,
// the end of input, SIGTERM, SIGHUP or a crash.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <strings.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

bool initialised;
bool terminal;
bool text_utf8;
termios user_settings;    // as we found them
termios raw_settings;     // ours, with the signal keys on
volatile sig_atomic_t raw_active;
volatile sig_atomic_t signals_enabled = 1;

void (*break_callback)();
int wake_pipe[2] = {-1, -1};
void (*termination_rescue)();
volatile sig_atomic_t window_changed;

void apply(const termios& t) { tcsetattr(STDIN_FILENO, TCSANOW, &t); }

// While a key is awaited Ctrl-C is a key (and Ctrl-Z too, as it was on the
// DOS keyboard), but Ctrl-\ stays a signal: it is our Ctrl-Break, which
// breaks whatever is waiting.
void apply_raw() {
    termios t = raw_settings;
    if (!signals_enabled) t.c_cc[VINTR] = t.c_cc[VSUSP] = _POSIX_VDISABLE;
    apply(t);
}

// The interpreter echoes and edits itself; Enter must arrive as CR, and
// Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O as keys.  The signal keys stay on, so
// Ctrl-C and Ctrl-\ still break a running program.
termios make_raw(const termios& from) {
    termios t = from;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// SIGTERM and SIGHUP end the process; the faults are usually synchronous, in
// which case returning re-runs the faulting instruction under the disposition
// that was there before ours (a sanitizer's report, or a core dump).
constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous_action[NSIG];

// The colours and attributes go back to the terminal's own, as QUIT leaves
// them; one write of a constant is all a signal handler may safely do.
void reset_colours_from_signal() {
    static const char reset[] = "\x1b[0m\x1b[?25h";
    ssize_t ignored = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)ignored;
}

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    if (raw_active) {
        reset_colours_from_signal();
        apply(user_settings);
    }
    raw_active = 0;
    screen_reset_for_signal();
    if ((sig == SIGTERM || sig == SIGHUP) && termination_rescue) termination_rescue();
    sigaction(sig, &previous_action[sig], nullptr);
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (!fault || !info || info->si_code <= 0) raise(sig);
}

// Ctrl-Z while a program runs: the shell gets its own settings back while we
// are stopped, and ours return when we continue.
void on_stop_signal(int) {
    int saved_errno = errno;
    bool was_raw = raw_active;
    if (was_raw) apply(user_settings);
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal(SIGTSTP, on_stop_signal);
    if (was_raw) apply_raw();
    errno = saved_errno;
}

void install_restoring_handlers() {
    for (int sig : FATAL_SIGNALS) {
        sigaction(sig, nullptr, &previous_action[sig]);
        // A signal the user chose to ignore (nohup) stays ignored.
        if (previous_action[sig].sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_sigaction = on_fatal_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    struct sigaction current {};
    sigaction(SIGTSTP, nullptr, &current);
    if (current.sa_handler == SIG_DFL) signal(SIGTSTP, on_stop_signal);
}

void restore_at_exit() {
    if (raw_active) {
        screen_reset_for_exit();
        out_flush();
    }
    platform_restore();
}

void wake_key_wait() {
    if (wake_pipe[1] >= 0) {
        char b = 1;
        ssize_t ignored = write(wake_pipe[1], &b, 1);
        (void)ignored;
    }
}

// Runs in whichever thread the signal lands on: sets the flag, then wakes a
// wait for a key, which may be sitting in another thread.
void on_break_signal(int) {
    int saved_errno = errno;
    if (break_callback) break_callback();
    wake_key_wait();
    errno = saved_errno;
}

void on_window_change(int) {
    int saved_errno = errno;
    window_changed = 1;
    wake_key_wait();
    errno = saved_errno;
}

}  // namespace

void platform_init() {
    if (initialised) return;
    initialised = true;
    const char* charset = std::getenv("ZVCHARSET");
    text_utf8 = charset && (strcasecmp(charset, "UTF-8") == 0 || strcasecmp(charset, "UTF8") == 0);
    terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetattr(STDIN_FILENO, &user_settings) == 0;
    if (!terminal) return;
    raw_settings = make_raw(user_settings);
    install_restoring_handlers();
    std::atexit(restore_at_exit);
    raw_active = 1;
    apply_raw();
}

bool platform_is_terminal() { return terminal; }

bool platform_text_utf8() { return text_utf8; }

void platform_restore() {
    if (!raw_active) return;
    raw_active = 0;
    apply(user_settings);
}

void terminal_signals(bool enabled) {
    if (signals_enabled == (enabled ? 1 : 0)) return;
    signals_enabled = enabled;
    if (raw_active) apply_raw();
}

bool terminal_leave_raw() {
    bool was = raw_active;
    platform_restore();
    return was;
}

void terminal_reenter_raw() {
    raw_active = 1;
    apply_raw();
}

void platform_install_break_handler(void (*on_break)()) {
    break_callback = on_break;
    if (platform_embedded) return;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    // Without SA_RESETHAND the handler stays in force after each delivery.
    struct sigaction sa {};
    sa.sa_handler = on_break_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
    sa.sa_handler = on_window_change;
    sigaction(SIGWINCH, &sa, nullptr);
}

bool platform_take_window_change() {
    if (!window_changed) return false;
    window_changed = 0;
    return true;
}

void platform_on_termination(void (*rescue)()) { termination_rescue = rescue; }

int break_wake_fd() { return wake_pipe[0]; }

void platform_exit(int status) {
    out_flush();
    if (platform_embedded) throw SessionEnded{status};
    restore_at_exit();
    std::exit(status);
}
