"""PAUSE at the ends of the integer range: the largest count waits until
Ctrl-C (its end time lies beyond any clock reading, with no overflow on the
way), and the most negative count returns at once."""
import sys
import time

from pty_session import PROMPT, check, quit_session, run, start_at_prompt, type_line


def check_longest_pause(s):
    line = b'PAUSE 9223372036854775807 : PRINT "not reached"'
    start = len(s.output)
    s.send(line + b"\r")
    echoed = s.expect(line + b"\r\n", after=start)
    time.sleep(0.5)
    check(not s.exited(), f"the interpreter ended during PAUSE: {s.output[echoed:]!r}")
    check(PROMPT not in s.output[echoed:], f"PAUSE returned at once: {s.output[echoed:]!r}")
    s.send(b"\x03")
    end = s.expect(PROMPT, after=echoed, timeout=3)
    check(b"not reached" not in s.output[echoed:end], "the statement after the broken PAUSE ran")


def check_most_negative_pause(s):
    sent = time.monotonic()
    shown = type_line(s, b'PAUSE -9223372036854775807 - 1 : PRINT "done"')
    check(shown == b"done\r\n", f"PAUSE of the most negative count printed {shown!r}")
    check(time.monotonic() - sent < 2, "PAUSE of the most negative count waited")


def test(binary):
    s = start_at_prompt(binary)
    try:
        check_longest_pause(s)
        check_most_negative_pause(s)
        quit_session(s)
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(run(test))
