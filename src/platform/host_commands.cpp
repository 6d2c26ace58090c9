// Host commands on a terminal or a pipe: a command goes to /bin/sh, the
// external editor straight to its program.  The child gets the user's own
// terminal settings and the signal keys; we ignore them until it is done, as
// system() would.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

void set_action(int sig, void (*handler)(int), struct sigaction* old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, old);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(const char* const* argv, bool search_path, int report_fd) {
    set_action(SIGINT, SIG_DFL, nullptr);
    set_action(SIGQUIT, SIG_DFL, nullptr);
    char* const* args = const_cast<char* const*>(argv);
    if (search_path) execvp(argv[0], args);
    else execv(argv[0], args);
    int err = errno;
    if (report_fd >= 0) {
        ssize_t ignored = write(report_fd, &err, sizeof err);
        (void)ignored;
    }
    _exit(127);
}

// The exit status, or -1 when the program could not be started at all (the
// child reports a failed exec through a pipe that closes on a good one).
int run_child(const char* const* argv, bool search_path) {
    out_flush();
    if (platform_embedded) return -1;
    bool was_raw = terminal_leave_raw();
    struct sigaction old_int, old_quit;
    set_action(SIGINT, SIG_IGN, &old_int);
    set_action(SIGQUIT, SIG_IGN, &old_quit);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;

    int status = -1;
    pid_t pid = fork();
    if (pid == 0) exec_child(argv, search_path, report[1]);
    if (report[1] >= 0) close(report[1]);
    if (pid > 0) {
        int err = 0;
        ssize_t n = 0;
        if (report[0] >= 0) {
            do n = read(report[0], &err, sizeof err);
            while (n < 0 && errno == EINTR);
        }
        int ws = 0;
        while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        if (n == static_cast<ssize_t>(sizeof err)) status = -1;
        else if (WIFEXITED(ws)) status = WEXITSTATUS(ws);
        else if (WIFSIGNALED(ws)) status = 128 + WTERMSIG(ws);
    }
    if (report[0] >= 0) close(report[0]);

    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (was_raw) terminal_reenter_raw();
    return status;
}

}  // namespace

int platform_run_shell(const char* command) {
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    return run_child(argv, false);
}

int platform_run_program(const char* const* argv) {
    if (!argv || !argv[0]) return -1;
    return run_child(argv, true);
}
