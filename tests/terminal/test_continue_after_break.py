"""Ctrl-C inside a SUB, then CONTINUE: the SUB goes on at its own call level,
with its parameter, its LOCAL and its loop, and its store through the
by-reference parameter reaches the caller.  A Ctrl-C at the prompt in
between, abandoning a half-typed line, does not take the resume point."""
import os
import sys
import time

from pty_session import PROMPT, check, quit_session, run, start_at_prompt, type_line

PROGRAM = """SUB S(A)
  LOCAL T
  T = A * 2
  FOR K = 1 TO 2
    DO WHILE GO = 0
    LOOP
  NEXT K
  PRINT "A="; A; " T="; T; " K="; K
  A = A + 1
END SUB
X = 5
S X
PRINT "X="; X
"""


def test(binary):
    s = start_at_prompt(binary)
    try:
        with open(os.path.join(s.cwd, "spin.bas"), "w") as f:
            f.write(PROGRAM)
        start = len(s.output)
        s.send(b'RUN "spin"\r')
        s.expect(b'RUN "spin"', after=start)
        time.sleep(0.3)
        busy = len(s.output)
        s.send(b"\x03")
        s.expect(PROMPT, after=busy, timeout=3)
        type_line(s, b"GO = 1")
        # A Ctrl-C that abandons a half-typed line interrupts nothing.
        waiting = len(s.output)
        s.send(b"PRI\x03")
        s.expect(PROMPT, after=waiting + 3, timeout=3)
        shown = type_line(s, b"CONTINUE")
        check(b"A= 5 T= 10 K= 3" in shown, f"the SUB lost its variables: {shown!r}")
        check(b"X= 6" in shown, f"the store through the parameter was lost: {shown!r}")
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
