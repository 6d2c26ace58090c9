"""Ctrl-\\ (our Ctrl-Break) is a break even while a key is awaited, where
Ctrl-C is a key; and a program printing one character per statement reaches
the terminal in a handful of writes, yet promptly while it keeps running."""
import os
import sys
import termios
import time

from pty_session import PROMPT, check, quit_session, run, start_at_prompt


def write_calls(pid):
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("syscw:"):
                return int(line.split()[1])
    raise AssertionError("no write count for the interpreter")


def check_break_while_waiting(s):
    # The line typed so far is abandoned, as with Ctrl-C: QUIT typed next is
    # a line of its own.
    cc = s.settings()[6]
    check(cc[termios.VINTR] == b"\x00", f"Ctrl-C would raise a signal at the prompt: {cc[termios.VINTR]!r}")
    for waiting in (b"", b'INPUT "Value"; V\r'):
        start = len(s.output)
        s.send(waiting)
        if waiting:
            s.expect(b"Value? ", after=start)
        typed = len(s.output)
        s.send(b"XY")
        s.expect(b"XY", after=typed)
        s.send(b"\x1c")
        end = s.expect(b"\r\n" + PROMPT, after=typed, timeout=3)
        check(b"Error" not in s.output[typed:end], f"a break is no error: {s.output[typed:end]!r}")
        check(s.settings()[6][termios.VINTR] == b"\x00", "Ctrl-C is a signal again at the prompt after a break")


def check_output_writes(s):
    count = 20000
    line = b"FOR I = 1 TO %d : PRINT \"x\"; : NEXT I : PRINT" % count
    start = len(s.output)
    s.send(line + b"\r")
    echoed = s.expect(line + b"\r\n", after=start)
    end = s.expect(PROMPT, after=echoed, timeout=20)
    before = write_calls(s.pid)
    # Measured between two prompts: the loop, then the next prompt's flush.
    start = len(s.output)
    s.send(line + b"\r")
    echoed = s.expect(line + b"\r\n", after=start)
    end = s.expect(PROMPT, after=echoed, timeout=20)
    writes = write_calls(s.pid) - before
    printed = s.output[echoed:end].count(b"x")
    check(printed == count, f"{printed} characters arrived, not {count}")
    check(writes < count // 20, f"{writes} writes for {count} characters printed one per statement")
    s.output = b""  # what a later failure shows stays readable


def check_output_while_running(s):
    # Ctrl-C is sent only once the program runs: typed while the line is
    # still being read it would be a key, waiting behind the line.
    start = len(s.output)
    s.send(b'PRINT "tick"; : DO : LOOP\r')
    echoed = s.expect(b"LOOP\r\n", after=start)
    s.expect(b"tick", after=echoed, timeout=2)
    check(not s.exited(), "the interpreter ended while the loop ran")
    s.send(b"\x03")
    s.expect(PROMPT, after=echoed, timeout=3)


def test(binary):
    s = start_at_prompt(binary)
    try:
        check_break_while_waiting(s)
        check_output_writes(s)
        check_output_while_running(s)
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
