"""INPUT and LINE INPUT reading lines typed in a terminal, with their prompts."""
import sys

from pty_session import PROMPT, check, quit_session, run, start_at_prompt


def test(binary):
    s = start_at_prompt(binary)
    try:
        start = len(s.output)
        s.send(b'INPUT "Age"; A, B$\r')
        s.expect(b"Age? ", after=start)
        s.send(b"42, x y\r")
        s.expect(PROMPT, after=start + 1)

        start = len(s.output)
        s.send(b'LINE INPUT "Name: "; N$\r')
        s.expect(b"Name: ", after=start)
        s.send(b"Ann, Lee\x7f\x7f\x7fLi\r")
        s.expect(PROMPT, after=start + 1)

        start = len(s.output)
        s.send(b'PRINT A; "|"; B$; "|"; N$\r')
        end = s.expect(b"\r\n" + PROMPT, after=start)
        check(b" 42|x y|Ann, Li\r\n" in s.output[start:end], f"values read: {s.output[start:end]!r}")

        # Ctrl-C while INPUT waits abandons it and returns to the prompt.
        start = len(s.output)
        s.send(b"INPUT C\r")
        s.expect(b"? ", after=start)
        s.send(b"\x03")
        s.expect(b"\r\n" + PROMPT, after=start)
        quit_session(s)
    finally:
        s.close()


sys.exit(run(test))
