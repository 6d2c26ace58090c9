"""Ctrl-C and Ctrl-\\ (our Ctrl-Break) stop a running program and bring back
the prompt, any number of times, without ending the interpreter."""
import sys
import termios
import time

from pty_session import PROMPT, check, quit_session, run, start_at_prompt


def test(binary):
    s = start_at_prompt(binary)
    try:
        for key in (b"\x03", b"\x1c", b"\x03"):
            start = len(s.output)
            s.send(b"DO : LOOP\r")
            s.expect(b"DO : LOOP\r\n", after=start)
            time.sleep(0.2)
            check(not s.exited(), "the interpreter ended while the loop ran")
            check(s.settings()[3] & termios.ISIG, "the signal keys are off while a program runs")
            busy = len(s.output)
            s.send(key)
            end = s.expect(PROMPT, after=busy, timeout=3)
            check(b"Error" not in s.output[busy:end], f"a break is no error: {s.output[busy:end]!r}")
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
