"""Line editing at a terminal: cursor keys, Home/End, Ctrl-A/Ctrl-E, Delete,
keys that are not characters, the 255-character limit with the bell, code
page 437 and UTF-8 text, the history across sessions, Ctrl-D, and LIST
still paging at a terminal."""
import os
import sys
import tempfile

from pty_session import PROMPT, Session, check, quit_session, run, start_at_prompt, type_line

UP, DOWN, LEFT, RIGHT = b"\x1b[A", b"\x1b[B", b"\x1b[D", b"\x1b[C"
HOME, END, DELETE, INSERT = b"\x1b[H", b"\x1b[F", b"\x1b[3~", b"\x1b[2~"
PAGE_UP, F1, F6, F12 = b"\x1b[5~", b"\x1bOP", b"\x1b[17~", b"\x1b[24~"
CTRL_A, CTRL_D, CTRL_E, BACKSPACE = b"\x01", b"\x04", b"\x05", b"\x7f"


def screen_of(output, columns=80):
    """The text a terminal shows for `output`: printable characters, BS, CR,
    LF, BEL and the cursor movements CUU (ESC [ n A) and CHA (ESC [ n G),
    with the terminal's pending wrap at the right edge.  Returns the rows."""
    rows, row, col, pending = [[]], 0, 0, False
    text = output.decode("utf-8", "replace")
    i = 0
    while i < len(text):
        c = text[i]
        i += 1
        if c == "\x1b" and i < len(text) and text[i] == "[":
            j = i + 1
            while text[j].isdigit() or text[j] == ";":
                j += 1
            n = int(text[i + 1:j] or "1") if text[i + 1:j].isdigit() else 1
            if text[j] == "A":
                row = max(0, row - n)
            elif text[j] == "G":
                col = n - 1
            i = j + 1
            pending = False
            continue
        if c == "\x1b":  # any other sequence (title, colours): skip to its end
            while i < len(text) and not (text[i].isalpha() or text[i] == "\x07"):
                i += 1
            i += 1
            continue
        if c == "\r":
            col, pending = 0, False
        elif c == "\n":
            row += 1
            pending = False
        elif c == "\b":
            col, pending = max(0, col - 1), False
        elif c >= " ":
            if pending:
                row, col, pending = row + 1, 0, False
            while len(rows) <= row:
                rows.append([])
            line = rows[row]
            while len(line) <= col:
                line.append(" ")
            line[col] = c
            if col == columns - 1:
                pending = True
            else:
                col += 1
        while len(rows) <= row:
            rows.append([])
    return ["".join(r).rstrip() for r in rows]


def edited_line(s, keys):
    """Types a line with editing keys; returns what it printed before the
    next prompt."""
    start = len(s.output)
    s.send(keys + b"\r")
    echoed = s.expect(b"\r\n", after=start)
    end = s.expect(PROMPT, after=echoed)
    return s.output[echoed:end - len(PROMPT)]


def line_input(s, keys):
    """LINE INPUT L$ typed with `keys`; returns what PRINT shows of L$."""
    start = len(s.output)
    s.send(b'LINE INPUT "? "; L$\r')
    s.expect(b"? ", after=s.expect(b"L$\r\n", after=start))
    for k in keys:
        s.send(k)
        if k == b"\x1b":
            s.settle(0.15)  # a lone Esc is told from a sequence by a pause
    s.send(b"\r")
    s.expect(PROMPT, after=start + 1)
    return type_line(s, b'PRINT "["; L$; "]"; LEN(L$)')


def test_editing_keys(binary):
    s = start_at_prompt(binary)
    try:
        cases = [
            ("Left then typing inserts", [b"ac", LEFT, b"b"], b"[abc] 3"),
            ("Right steps over a character", [b"axc", HOME, RIGHT, DELETE, b"b"], b"[abc] 3"),
            ("Home and End", [b"bc", HOME, b"a", END, b"d"], b"[abcd] 4"),
            ("Ctrl-A and Ctrl-E", [b"bc", CTRL_A, b"a", CTRL_E, b"d"], b"[abcd] 4"),
            ("Delete under the cursor", [b"abxc", LEFT, LEFT, DELETE], b"[abc] 3"),
            ("Backspace inside the line", [b"abxc", LEFT, BACKSPACE], b"[abc] 3"),
            ("Ctrl-D inside the line deletes", [b"xabc", CTRL_A, CTRL_D], b"[abc] 3"),
            ("keys that are not characters", [b"a", UP, DOWN, PAGE_UP, INSERT, F1, F6, F12, b"\x1b", b"\x07",
                                              b"\x1a", b"b"], b"[ab] 2"),
            ("Enter with the cursor inside the line", [b"abc", HOME], b"[abc] 3"),
        ]
        for what, keys, shown in cases:
            out = line_input(s, keys)
            check(shown + b"\r\n" in out, f"{what}: {out!r}")

        # At the prompt: the same keys edit the command that runs.
        prompt_cases = [
            ("Home and End", b"RINT 1+1" + HOME + b"P" + END + b"0", b" 11\r\n"),
            ("Ctrl-A and Ctrl-E", b"RINT 2+2" + CTRL_A + b"P" + CTRL_E + b"0", b" 22\r\n"),
            ("Left and Right", b"PRINT 3+3" + LEFT + LEFT + b"0" + RIGHT + RIGHT + b"0", b" 60\r\n"),
            ("Delete and Backspace", b"PRINT 49+9" + LEFT + LEFT + BACKSPACE + DELETE, b" 49\r\n"),
            ("keys that are not characters", b"PRINT 5" + UP + DOWN + PAGE_UP + INSERT + F1 + F6 + F12 + b"\x1a"
             + b"\x07" + b"5", b" 55\r\n"),
            ("a character code page 437 lacks", "PRINT 6€6".encode(), b" 66\r\n"),
        ]
        for what, keys, shown in prompt_cases:
            out = edited_line(s, keys)
            check(out == shown, f"at the prompt, {what}: {out!r}")
        # The issue's own example: an arrow key never becomes part of a string.
        edited_line(s, b'A$ = "ab' + LEFT + RIGHT + b'c"')
        out = type_line(s, b"PRINT LEN(A$); A$")
        check(out == b" 3abc\r\n", f"string typed with arrows: {out!r}")

        # A line that wraps over three rows: the screen shows what the value
        # holds after editing at both ends and across the row edges.
        start = len(s.output)
        keys = [b"0123456789" * 17, HOME, b"A", END, b"Z"] + [LEFT] * 85 + [BACKSPACE, DELETE, b"<>"] + \
               [LEFT] * 7 + [b"y" * 9] + [RIGHT] * 3 + [BACKSPACE] * 2
        out = line_input(s, keys)
        value = out[out.index(b"[") + 1:out.index(b"]")].decode()
        shown = screen_of(s.output[start:])
        at = next(i for i, r in enumerate(shown) if r.startswith("? "))
        check("".join(shown[at:at + 3]) == "? " + value, f"screen and value differ:\n{shown[at:at + 3]}\n{value!r}")
        check(len(value) == 179 and value.startswith("A0123") and value.endswith("789Z"), f"long line: {value!r}")
        # A line that ends just at the right edge, and the cursor stepping
        # onto the edge: the terminal's pending wrap must not put it a row off.
        for keys in ([b"e" * 78, HOME, b"A"], [b"f" * 77, HOME] + [RIGHT] * 78 + [b"B", HOME, b"C"]):
            start = len(s.output)
            out = line_input(s, keys)
            value = out[out.index(b"[") + 1:out.index(b"]")].decode()
            shown = screen_of(s.output[start:])
            at = next(i for i, r in enumerate(shown) if r.startswith("? "))
            check("".join(shown[at:at + 2]) == "? " + value, f"screen and value differ:\n{shown[at:at + 2]}\n{value!r}")
        check(b"\x1b[1A" in s.output[start:], "Home on a wrapped line did not move up a row")
        quit_session(s)
    finally:
        s.close()


def test_too_long_rings_the_bell(binary):
    s = start_at_prompt(binary)
    try:
        start = len(s.output)
        out = line_input(s, [b"a" * 255, b"bcd"])
        check(s.output[start:].count(b"\x07") == 3, "no bell for the refused keys")
        check(b"] 255\r\n" in out and b"Error" not in s.output[start:], f"the line was not kept: {out[-40:]!r}")
        # At the prompt the kept line runs, and nothing of the refused typing.
        start = len(s.output)
        s.send(b"REM " + b"y" * 251 + b"PRINT 666\r")
        s.expect(PROMPT, after=start + 1)
        check(b"666" not in s.output[start:] and b"Error" not in s.output[start:],
              f"refused typing ran: {s.output[start + 255:]!r}")
        quit_session(s)
    finally:
        s.close()


def test_code_page_437(binary):
    s = start_at_prompt(binary)
    try:
        # é is in code page 437 (130), shown as typed; the euro sign is not,
        # and is refused; Backspace takes é off the screen and the value.
        start = len(s.output)
        out = line_input(s, ["aé€".encode(), BACKSPACE, "bé".encode()])
        check("aé\b \bbé".encode() in s.output[start:], f"echo: {s.output[start:]!r}")
        check(b"] 3\r\n" in out, f"value: {out!r}")
        out = type_line(s, b"PRINT ASC(MID$(L$, 1)); ASC(MID$(L$, 2)); ASC(MID$(L$, 3))")
        check(out == b" 97 98 130\r\n", f"bytes stored: {out!r}")
        # Bytes print as code page 437: box drawing with CHR$(201).
        out = type_line(s, b"PRINT CHR$(201) + CHR$(205) + CHR$(187) + CHR$(130)")
        check(out == "╔═╗é\r\n".encode(), f"code page 437 output: {out!r}")
        quit_session(s)
    finally:
        s.close()


def test_utf8_charset(binary):
    s = start_at_prompt(binary, env={"ZVCHARSET": "UTF-8"})
    try:
        # Typed UTF-8 enters the string unchanged; Backspace takes a whole
        # character (two bytes for é).
        start = len(s.output)
        out = line_input(s, ["aé€".encode(), BACKSPACE, "bé".encode()])
        check("aé€\b \bbé".encode() in s.output[start:], f"echo: {s.output[start:]!r}")
        check(b"] 6\r\n" in out, f"value: {out!r}")
        out = type_line(s, b"PRINT ASC(MID$(L$, 2)); ASC(MID$(L$, 3)); ASC(MID$(L$, 5))")
        check(out == b" 195 169 195\r\n", f"bytes stored: {out!r}")
        # Bytes go to the terminal unchanged: a UTF-8 file prints as it is.
        with open(os.path.join(s.cwd, "utf8.txt"), "wb") as f:
            f.write("Grüße, ╔═╗\n".encode())
        type_line(s, b'OPEN "utf8.txt" FOR INPUT AS #1: LINE INPUT #1, T$: CLOSE #1')
        out = type_line(s, b"PRINT T$; LEN(T$)")
        check(out == "Grüße, ╔═╗ 18\r\n".encode(), f"UTF-8 file: {out!r}")
        quit_session(s)
    finally:
        s.close()


def test_history_across_sessions(binary):
    with tempfile.TemporaryDirectory(prefix="zorvan-home-") as home:
        s = start_at_prompt(binary, env={"HOME": home})
        try:
            type_line(s, b"PRINT 11")
            type_line(s, b"PRINT 22")
            type_line(s, b"PRINT 22")
            # Up and Down in the same session.
            out = edited_line(s, UP + UP + UP + DOWN)
            check(out == b" 22\r\n", f"Up, Up, Up, Down: {out!r}")
            quit_session(s)
        finally:
            s.close()
        with open(os.path.join(home, ".zorvan_history"), "rb") as f:
            saved = f.read()
        check(saved == b"PRINT 11\nPRINT 22\nQUIT\n", f"history file: {saved!r}")
        check(os.stat(os.path.join(home, ".zorvan_history")).st_mode & 0o777 == 0o600, "history file not private")

        s = start_at_prompt(binary, env={"HOME": home})
        try:
            out = edited_line(s, UP + UP + UP)
            check(out == b" 11\r\n", f"recalled from the last session: {out!r}")
            # INPUT has no history: Up there recalls nothing.
            out = line_input(s, [UP, b"x"])
            check(b"[x] 1\r\n" in out, f"Up at LINE INPUT: {out!r}")
            quit_session(s)
        finally:
            s.close()


def test_ctrl_d_leaves(binary):
    s = start_at_prompt(binary)
    try:
        check(b"QUIT or press Ctrl-D" in s.output, f"the banner does not say how to leave: {s.output!r}")
        # Not on a line with text, and not at INPUT.
        out = edited_line(s, b"PRINT 7" + CTRL_D)
        check(out == b" 7\r\n", f"Ctrl-D at the end of a line: {out!r}")
        out = line_input(s, [CTRL_D, b"y"])
        check(b"[y] 1\r\n" in out, f"Ctrl-D at LINE INPUT: {out!r}")
        s.send(CTRL_D)
        status = s.wait()
        check(status == 0, f"exit status {status} after Ctrl-D")
        check(s.settings() == s.initial_settings, "terminal settings not restored after Ctrl-D")
    finally:
        s.close()


def test_list_pages_at_a_terminal(binary):
    s = start_at_prompt(binary)
    try:
        with open(os.path.join(s.cwd, "thirty.bas"), "w") as f:
            f.write("".join(f"PRINT {i}\n" for i in range(1, 31)))
        type_line(s, b'LOAD "thirty"')
        start = len(s.output)
        s.send(b"LIST\r")
        s.expect(b"PRESS ANY KEY ...", after=start)
        s.send(b" ")
        s.expect(b"Print 30\r\n" + PROMPT, after=start)
        quit_session(s)
    finally:
        s.close()


def test(binary):
    for t in (test_editing_keys, test_too_long_rings_the_bell, test_code_page_437, test_utf8_charset,
              test_history_across_sessions, test_ctrl_d_leaves, test_list_pages_at_a_terminal):
        t(binary)


sys.exit(run(test))
