"""What reaches a terminal: the window size it reports, code page 437 as
UTF-8, colours, cursor moves, clearing and the title as ANSI sequences, and
plain colours again when the interpreter ends."""
import sys

from pty_session import PROMPT, check, run, start_at_prompt

CASES = [
    # (typed line, what its output holds up to the next prompt)
    (b"PRINT ZV.HRes; ZV.VRes", b" 99 29\r\n"),
    (b'PRINT CHR$(201); CHR$(205); CHR$(130); "x"', b"\xe2\x95\x94\xe2\x95\x90\xc3\xa9x\r\n"),
    (b"COLOUR 14, 1", b"\x1b[93;44m"),
    (b"COLOR 4, 8", b"\x1b[31;100m"),
    # The cursor sets the column: the next prompt starts on a fresh line
    # unless the cursor went to the left edge.
    (b"CURSOR 3, 4", b"\x1b[5;4H\r\n> "),
    (b"CURSOR 0, 0", b"\x1b[1;1H> "),
    (b"CURSOR 100, 0", b"> "),  # outside the window: nothing at all
    (b"CLS", b"\x1b[2J\x1b[H"),
    (b'SETTITLE "Zorvan - demo"', b"\x1b]0;Zorvan - demo\x07"),
]


def test(binary):
    s = start_at_prompt(binary, columns=100, rows=30)
    try:
        check(b"\x1b[2J\x1b[H" in s.output, "the screen was not cleared at start-up")
        for line, shown in CASES:
            start = len(s.output)
            s.send(line + b"\r")
            echoed = s.expect(line + b"\r\n", after=start)
            end = s.expect(PROMPT, after=echoed)
            got = s.output[echoed:end]
            # A case that ends with the prompt is everything the line printed.
            found = got == shown if shown.endswith(PROMPT) else shown in got
            check(found, f"{line!r} showed {got!r}, not {shown!r}")
        start = len(s.output)
        s.send(b"QUIT\r")
        s.wait()
        check(s.output.endswith(b"\x1b[0m"), f"colours not reset at the end: {s.output[start:]!r}")
    finally:
        s.close()


sys.exit(run(test))
