"""Host commands on a terminal: every console colour number reaches the
terminal as its ANSI colour, ZV.HRes and ZV.VRes follow a window resized
while a program runs, Ctrl-C cuts a long PAUSE short, and WEDIT leaves the
title the program's file name, or Untitled when it edited a temporary file."""
import fcntl
import os
import re
import struct
import sys
import tempfile
import termios
import time

from pty_session import PROMPT, check, run, start_at_prompt, type_line

# Console colour number: the ANSI foreground it shows as (the background is
# the same colour plus 10).  Blue and red trade places, intensity is bright.
ANSI_FOREGROUND = {
    0: 30, 1: 34, 2: 32, 3: 36, 4: 31, 5: 35, 6: 33, 7: 37,
    8: 90, 9: 94, 10: 92, 11: 96, 12: 91, 13: 95, 14: 93, 15: 97,
}

TITLE = re.compile(rb"\x1b\]0;([^\x07]*)\x07")


def check_palette(s):
    shown = type_line(s, b"FOR i = 0 TO 15 : COLOUR i, 15 - i : PRINT i; : NEXT i")
    at = 0
    for number in range(16):
        fg, bg = ANSI_FOREGROUND[number], ANSI_FOREGROUND[15 - number] + 10
        expected = b"\x1b[%d;%dm %d" % (fg, bg, number)
        found = shown.find(expected, at)
        check(found >= 0, f"COLOUR {number}, {15 - number} is not {expected!r} in {shown!r}")
        at = found + len(expected)


def check_resize(s):
    start = len(s.output)
    s.send(b"PAUSE 700 : PRINT ZV.HRes; ZV.VRes\r")
    s.expect(b"PAUSE 700 : PRINT ZV.HRes; ZV.VRes\r\n", after=start)
    time.sleep(0.2)
    fcntl.ioctl(s.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 20, 60, 0, 0))
    s.expect(b" 59 19\r\n", after=start)
    s.expect(PROMPT, after=start)


def check_pause_break(s):
    start = len(s.output)
    s.send(b'PAUSE 20000 : PRINT "not reached"\r')
    s.expect(b'PAUSE 20000 : PRINT "not reached"\r\n', after=start)
    time.sleep(0.3)
    check(not s.exited(), "the interpreter ended during PAUSE")
    sent = time.monotonic()
    s.send(b"\x03")
    end = s.expect(PROMPT, after=start, timeout=3)
    waited = time.monotonic() - sent
    check(waited < 2, f"PAUSE went on for {waited:.1f} s after Ctrl-C")
    check(b"not reached" not in s.output[start:end].replace(b'PRINT "not reached"', b""),
          "the statement after the broken PAUSE ran")


EDITOR = b"""# Stands in for a text editor: replaces the program with one line.
printf 'print "edited"' > "$1"
"""


def last_title(shown):
    titles = TITLE.findall(shown)
    check(titles, f"no title was set in {shown!r}")
    return titles[-1]


def check_wedit_titles(binary):
    with tempfile.TemporaryDirectory(prefix="zorvan-wedit-") as work:
        os.mkdir(os.path.join(work, "tmp"))
        with open(os.path.join(work, "edit.sh"), "wb") as f:
            f.write(EDITOR)
        with open(os.path.join(work, "prog.bas"), "wb") as f:
            f.write(b'print "loaded"\n')
        env = {"ZVEDITOR": "sh edit.sh", "TEMP": "tmp"}
        s = start_at_prompt(binary, cwd=work, env=env)
        try:
            for line, title in [
                (b"WEDIT", b"Zorvan - Untitled"),
                (b'LOAD "prog"', b"Zorvan - prog.bas"),
                (b"WEDIT", b"Zorvan - prog.bas"),
            ]:
                shown = type_line(s, line)
                check(last_title(shown) == title, f"{line!r} left the title {last_title(shown)!r}, not {title!r}")
            check(b"edited" in type_line(s, b"LIST"), "the edited program was not loaded")
            check(os.listdir(os.path.join(work, "tmp")) == [], "the temporary file was left behind")
        finally:
            s.close()


def test(binary):
    s = start_at_prompt(binary, columns=100, rows=30)
    try:
        check(type_line(s, b"PRINT ZV.HRes; ZV.VRes") == b" 99 29\r\n", "ZV.HRes and ZV.VRes of 100 by 30")
        check_palette(s)
        check_pause_break(s)
        check_resize(s)
    finally:
        s.close()
    check_wedit_titles(binary)


sys.exit(run(test))
