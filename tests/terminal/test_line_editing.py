"""Typing at the prompt in a terminal: the Backspace key (DEL), F2, Ctrl-C."""
import sys

from pty_session import PROMPT, check, quit_session, run, start_at_prompt


def test(binary):
    s = start_at_prompt(binary)
    try:
        # ABC, two Backspaces (the terminal sends DEL) and D: the line is AD,
        # which is no command; the echo rubs out each character.
        start = len(s.output)
        s.send(b"ABC\x7f\x7fD\r")
        end = s.expect(b"Error: Unknown command\r\n", after=start)
        check(b"ABC\b \b\b \bD\r\n" in s.output[start:end], f"echo of the edited line: {s.output[start:end]!r}")
        s.expect(PROMPT, after=end)

        # F2 at an empty prompt completes the line with RUN (nothing to run).
        start = len(s.output)
        s.send(b"\x1bOQ")
        end = s.expect(b"RUN\r\n", after=start)
        s.expect(PROMPT, after=end)

        # Ctrl-C after some typing drops the line: the next line is QUIT on
        # its own, and ends the interpreter.
        start = len(s.output)
        s.send(b"XY")
        s.expect(b"XY", after=start)
        s.send(b"\x03")
        end = s.expect(b"\r\n" + PROMPT, after=start)
        check(b"Error" not in s.output[start:end], f"Ctrl-C reported something: {s.output[start:end]!r}")
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
