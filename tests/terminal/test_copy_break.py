"""Ctrl-C stops a COPY from an endless device: the prompt comes back, and a
destination the COPY created is gone again."""
import os
import sys
import time

from pty_session import PROMPT, check, quit_session, run, start_at_prompt


def test(binary):
    s = start_at_prompt(binary)
    try:
        for destination in ("/dev/null", "zeros.bin"):
            line = f'COPY "/dev/zero" TO "{destination}"'.encode()
            start = len(s.output)
            s.send(line + b"\r")
            s.expect(line, after=start)
            time.sleep(0.3)
            check(not s.exited(), "the interpreter ended during the copy")
            busy = len(s.output)
            s.send(b"\x03")
            end = s.expect(PROMPT, after=busy, timeout=3)
            check(b"Error" not in s.output[busy:end], f"a break is no error: {s.output[busy:end]!r}")
        check(not os.path.exists(os.path.join(s.cwd, "zeros.bin")),
              "the partly written destination was left behind")
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
