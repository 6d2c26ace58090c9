"""zorvan --run at a terminal: no screen clear, no banner, no prompt; INPUT
edits its line; Ctrl-C typed at INPUT ends the script with status 130 and
the terminal restored; an error gives status 1."""
import os
import sys

from pty_session import Session, check, run

LEFT = b"\x1b[D"


def test(binary):
    # The script is written by the shell in the session's directory first.
    s = Session(["/bin/sh", "-c", 'printf \'%s\\n\' "PRINT ZV.CmdLine\\$" "LINE INPUT \\"? \\"; L\\$" '
                 '"PRINT \\"[\\"; L\\$; \\"]\\"" "INPUT N" > script.bas; exec "$0" --run script.bas arg', binary])
    try:
        s.expect(b"? ")
        check(b"\x1b[2J" not in s.output and b"Beta 3" not in s.output and b"> " not in s.output,
              f"a script run cleared the screen or showed the banner or a prompt: {s.output!r}")
        check(b"script.bas arg\r\n" in s.output, f"ZV.CmdLine$: {s.output!r}")
        s.send(b"ac" + LEFT + b"b\r")
        s.expect(b"[abc]\r\n")
        s.expect(b"? ", after=s.output.index(b"[abc]"))
        s.send(b"12\x03")
        status = s.wait()
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 130, f"status {status} after Ctrl-C at INPUT")
        check(s.settings() == s.initial_settings, "terminal settings not restored after the script")
    finally:
        s.close()

    s = Session(["/bin/sh", "-c", 'echo "PRINT 1 / 0" > bad.bas; exec "$0" --run bad.bas', binary])
    try:
        status = s.wait()
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 1, f"status {status} after an error")
        check(b"Error: Divide by zero\r\n" in s.output, f"the error was not reported: {s.output!r}")
    finally:
        s.close()


sys.exit(run(test))
