"""SIGTERM and SIGHUP give the terminal back in its own colours: after
COLOUR 14, 1 the last thing written is the attribute reset, as after QUIT."""
import os
import signal
import sys

from pty_session import check, run, start_at_prompt, type_line

RESET = b"\x1b[0m"


def test_signal(binary, sig):
    s = start_at_prompt(binary)
    try:
        type_line(s, b"COLOUR 14, 1")
        coloured = s.output.rfind(b"\x1b[")
        check(coloured >= 0 and RESET not in s.output[coloured:], "COLOUR wrote no colour sequence")
        mark = len(s.output)
        os.kill(s.pid, sig)
        status = s.wait()
        check(os.WIFSIGNALED(status) and os.WTERMSIG(status) == sig, f"status {status} after signal {sig}")
        check(RESET in s.output[mark:], f"no colour reset after signal {sig}: {s.output[mark:]!r}")
        check(s.settings() == s.initial_settings, f"settings not restored after signal {sig}")
    finally:
        s.close()


def test(binary):
    for sig in (signal.SIGTERM, signal.SIGHUP):
        test_signal(binary, sig)


sys.exit(run(test))
