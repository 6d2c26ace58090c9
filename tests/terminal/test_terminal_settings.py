"""The terminal comes back as it was: after QUIT (seen by stty -a in the same
terminal), after SIGTERM, and after a host command; while the interpreter
waits at the prompt the keyboard is raw."""
import os
import signal
import sys
import termios

from pty_session import PROMPT, Session, check, quit_session, run, start_at_prompt

LFLAG = 3


def test_quit_with_stty(binary):
    s = Session(["/bin/sh", "-c", 'stty -a > before.txt; "$0"; stty -a > after.txt', binary])
    try:
        s.expect(PROMPT)
        lflag = s.settings()[LFLAG]
        check(not lflag & termios.ICANON and not lflag & termios.ECHO, "the keyboard is not raw at the prompt")
        check(s.settings()[6][termios.VINTR] == b"\x00", "Ctrl-C would raise a signal while a key is awaited")
        quit_session(s)
        with open(os.path.join(s.cwd, "before.txt")) as f:
            before = f.read()
        with open(os.path.join(s.cwd, "after.txt")) as f:
            after = f.read()
        check("icanon" in before and "-icanon" not in before, f"unexpected starting settings:\n{before}")
        check(before == after, f"stty -a differs:\nbefore:\n{before}\nafter:\n{after}")
    finally:
        s.close()


def test_sigterm(binary):
    s = start_at_prompt(binary)
    try:
        check(s.settings() != s.initial_settings, "settings were not changed at all")
        os.kill(s.pid, signal.SIGTERM)
        status = s.wait()
        check(os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGTERM, f"status {status} after SIGTERM")
        check(s.settings() == s.initial_settings, "settings not restored after SIGTERM")
    finally:
        s.close()


# A host command sees the user's own settings (canonical input, echo), and the
# raw mode is back once it is done.
def test_host_command(binary):
    s = start_at_prompt(binary)
    try:
        start = len(s.output)
        s.send(b'SYSTEM "stty -a"\r')
        end = s.expect(PROMPT, after=s.expect(b"icanon", after=start))
        shown = s.output[start:end]
        check(b"-icanon" not in shown and b" echo " in shown, f"the command did not get the user's settings:\n{shown!r}")
        lflag = s.settings()[LFLAG]
        check(not lflag & termios.ICANON, "raw mode not back after the command")
        s.send(b"QUIT\r")
        s.wait()
        check(s.settings() == s.initial_settings, "settings not restored after QUIT")
    finally:
        s.close()


def test(binary):
    test_quit_with_stty(binary)
    test_sigterm(binary)
    test_host_command(binary)


sys.exit(run(test))
