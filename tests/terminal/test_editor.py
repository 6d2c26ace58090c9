"""The full-screen editor on a real terminal: editing a loaded program and
saving it (LIST and the file show the change), running it with F2, throwing
a change away with Esc and Y, the terminal settings before and after
(leaving normally, Ctrl-C in mark mode, SIGTERM with its recovery file), a
resize, the bytes one typed key costs, piped input, and the screen as a
terminal emulator (tmux) shows it."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from pty_session import PROMPT, Session, check, quit_session, run, start_at_prompt, type_line

F1, F2, F4 = b"\x1bOP", b"\x1bOQ", b"\x1bOS"
RIGHT = b"\x1b[C"
ESC = b"\x1b"
KEY_HELP = b"F5:Paste"
PROGRAM = b'PRINT "one"\r\nPRINT "two"\r\n'


def write_program(s, name="prog.bas", text=PROGRAM):
    with open(os.path.join(s.cwd, name), "wb") as f:
        f.write(text)


def read(s, name):
    with open(os.path.join(s.cwd, name), "rb") as f:
        return f.read()


def open_editor(s):
    start = len(s.output)
    s.send(b"EDIT\r")
    s.expect(KEY_HELP, after=start)
    s.settle(0.2)


def session_with_program(binary):
    s = Session([binary])
    s.expect(PROMPT)
    write_program(s)
    type_line(s, b'LOAD "prog"')
    return s


def test_save_run_and_discard(binary):
    s = session_with_program(binary)
    try:
        open_editor(s)
        start = len(s.output)
        s.send(b"X=1:")
        s.send(F1)
        s.expect(PROMPT, after=start)
        tail = s.output[start:]
        check(b"\x1b[?1049l" in tail and b"\x1b[?7h" in tail, f"main screen and auto-wrap not restored: {tail[-200:]!r}")
        listed = type_line(s, b"LIST")
        check(b'X=1:Print "one"\r\nPrint "two"' in listed, f"LIST after F1:\n{listed!r}")
        check(read(s, "prog.bas") == b'X=1:Print "one"\r\nPrint "two"', f"file after F1: {read(s, 'prog.bas')!r}")

        # F2 runs the program, changed or not.
        open_editor(s)
        start = len(s.output)
        s.send(F2)
        end = s.expect(PROMPT, after=s.expect(b"two", after=s.expect(b"one", after=start)))
        check(end > start, "F2 did not run the program")

        # Esc after a change asks; Y leaves the program as it was.
        open_editor(s)
        start = len(s.output)
        s.send(b"zzz")
        s.send(ESC)
        s.expect(b"Exit and discard all changes (Y/N): ", after=start)
        s.send(b"Y\r")
        s.expect(PROMPT, after=start)
        listed = type_line(s, b"LIST")
        check(b"zzz" not in listed and b'X=1:Print "one"' in listed, f"LIST after Esc and Y:\n{listed!r}")
        check(read(s, "prog.bas") == b'X=1:Print "one"\r\nPrint "two"', "Esc changed the file")
        quit_session(s)
    finally:
        s.close()


# After an error EDIT opens on the failing line.
def test_opens_at_the_error(binary):
    s = Session([binary])
    try:
        s.expect(PROMPT)
        write_program(s, text=b"PRINT 1\r\nPRINT 1/0\r\nPRINT 3\r\n")
        shown = type_line(s, b'RUN "prog"')
        check(b"[2]" in shown and b"Divide by zero" in shown, f"the error report: {shown!r}")
        start = len(s.output)
        s.send(b"EDIT\r")
        s.expect(b"Ln: 2  Col: 1", after=s.expect(KEY_HELP, after=start))
        s.send(ESC)
        s.expect(PROMPT, after=start)
        quit_session(s)
    finally:
        s.close()


# One typed key redraws its line and the indicator, not the screen.  (The
# first key after EDIT also draws the key help again, as after a message.)
def test_one_key_one_line(binary):
    s = session_with_program(binary)
    try:
        open_editor(s)
        s.send(b"p")
        s.expect(b"Col: 2")
        s.settle(0.2)
        start = len(s.output)
        s.send(b"q")
        s.expect(b"Col: 3", after=start)
        s.settle(0.2)
        cost = len(s.output) - start
        check(cost < 300, f"one key wrote {cost} bytes: {s.output[start:]!r}")
        # Flow control is off: Ctrl-S is Left and Ctrl-Q saves and leaves.
        at = len(s.output)
        s.send(b"\x13")
        s.expect(b"Col: 2", after=at)
        s.send(b"\x11")
        s.expect(PROMPT, after=at)
        listed = type_line(s, b"LIST")
        check(b'pqPrint "one"' in listed, f"LIST after Ctrl-Q:\n{listed!r}")
        quit_session(s)
    finally:
        s.close()


def children_of(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(p) for p in f.read().split()]


def stty_session(binary, tag):
    script = f'stty -a > before-{tag}.txt; "$0" prog.bas; stty -a > after-{tag}.txt'
    s = Session(["/bin/sh", "-c", script, binary])
    write_program(s)
    s.expect(PROMPT)
    return s


def same_stty(s, tag):
    s.wait()
    before = read(s, f"before-{tag}.txt")
    after = read(s, f"after-{tag}.txt")
    check(b"icanon" in before and b"-icanon" not in before, f"unexpected starting settings:\n{before!r}")
    check(before == after, f"stty -a differs ({tag}):\nbefore:\n{before!r}\nafter:\n{after!r}")


# Ctrl-C in mark mode and at the editor's question is Esc there: the editor
# stays, and the settings are the prompt's again once it is left.
def test_ctrl_c_keeps_the_editor(binary):
    s = stty_session(binary, "ctrl-c")
    try:
        at_prompt = s.settings()
        open_editor(s)
        start = len(s.output)
        s.send(F4)
        s.expect(b"MARK MODE", after=start)
        s.send(RIGHT + b"\x03")
        s.expect(b"ESC:Exit", after=s.expect(b"MARK MODE", after=start))
        s.send(b"a")
        s.send(ESC)
        s.expect(b"(Y/N)", after=start)
        at = len(s.output)
        s.send(b"\x03")
        s.expect(b"ESC:Exit", after=at)
        s.send(ESC)
        s.expect(b"(Y/N)", after=at)
        s.send(b"y\r")
        s.expect(PROMPT, after=at)
        check(s.settings() == at_prompt, "the terminal settings at the prompt changed after EDIT")
        quit_session(s)
        same_stty(s, "ctrl-c")
    finally:
        s.close()


def test_sigterm_rescues_the_text(binary):
    s = stty_session(binary, "term")
    try:
        open_editor(s)
        start = len(s.output)
        s.send(b"abc")
        s.expect(b"Col: 4", after=start)
        children = children_of(s.pid)
        check(len(children) == 1, f"children of the shell: {children}")
        os.kill(children[0], signal.SIGTERM)
        same_stty(s, "term")
        rescued = read(s, "prog.bas.rescue")
        check(rescued == b'abcPrint "one"\r\nPrint "two"', f"recovery file: {rescued!r}")
        check(b"prog.bas.rescue" in s.output[start:], "no word of the recovery file on standard error")
        tail = s.output[start:]
        check(tail.rfind(b"\x1b[?1049l") > tail.rfind(b"\x1b[?1049h"), "the main screen did not come back")
        check(read(s, "prog.bas") == PROGRAM, "the program's own file changed")
    finally:
        s.close()


def test_resize_redraws(binary):
    s = session_with_program(binary)
    try:
        open_editor(s)
        import fcntl, struct, termios
        start = len(s.output)
        fcntl.ioctl(s.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
        s.expect("\u2500".encode() * 99, after=start)
        s.settle(0.2)
        check("\u2500".encode() * 100 not in s.output[start:], "the separator is wider than the new text area")
        s.send(ESC)
        s.expect(PROMPT, after=start)
        quit_session(s)
    finally:
        s.close()


# Piped input: the same keys save the same program, no escape codes written.
def test_pipe_mode(binary):
    with tempfile.TemporaryDirectory(prefix="zorvan-pipe-") as d:
        with open(os.path.join(d, "p.bas"), "wb") as f:
            f.write(b"A=1\r\n")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env["HOME"] = d
        keys = b'LOAD "p"\nEDIT\n\x1b[FB=2\x11LIST\n'
        done = subprocess.run([binary], input=keys, cwd=d, env=env, capture_output=True, timeout=20)
        check(done.returncode == 0, f"status {done.returncode}")
        check(b"\x1b" not in done.stdout, "escape codes in pipe mode")
        with open(os.path.join(d, "p.bas"), "rb") as f:
            saved = f.read()
        check(saved == b"A=1B=2", f"file after Ctrl-Q: {saved!r}")
        check(b"> LIST\r\nA=1B=2\r\n" in done.stdout, f"LIST after the edit:\n{done.stdout[-300:]!r}")


# A terminal emulator's view: the listing at the top, the separator and the
# key help on the last rows but one.
def test_tmux_screen(binary):
    tmux = shutil.which("tmux")
    if not tmux:
        print("skipped: tmux is not installed")
        return
    with tempfile.TemporaryDirectory(prefix="zorvan-tmux-") as d:
        with open(os.path.join(d, "prog.bas"), "wb") as f:
            f.write(PROGRAM)
        socket = os.path.join(d, "tmux.sock")
        base = [tmux, "-S", socket, "-f", "/dev/null"]
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV") and not k.startswith("TMUX")}
        env["HOME"] = d
        command = f"cd {d} && {binary} prog.bas"
        subprocess.run(base + ["new-session", "-d", "-x", "80", "-y", "25", command], env=env, check=True)
        try:
            def screen():
                out = subprocess.run(base + ["capture-pane", "-p"], env=env, capture_output=True, check=True)
                return out.stdout.decode("utf-8", "replace").split("\n")

            def wait_for(text):
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline:
                    rows = screen()
                    if any(text in r for r in rows):
                        return rows
                    time.sleep(0.1)
                raise AssertionError(f"{text!r} never shown:\n" + "\n".join(screen()))

            wait_for(">")
            subprocess.run(base + ["send-keys", "EDIT", "Enter"], env=env, check=True)
            rows = wait_for("F5:Paste")
            check(rows[0].rstrip() == 'Print "one"' and rows[1].rstrip() == 'Print "two"', f"listing rows: {rows[:3]}")
            check(rows[22] == "\u2500" * 79 or rows[22].rstrip() == "\u2500" * 79, f"separator row: {rows[22]!r}")
            check(rows[23].startswith("ESC:Exit  F1:Save  F2:Run  F3:Find  F4:Mark  F5:Paste"), f"status row: {rows[23]!r}")
            check(rows[23].rstrip().endswith("Ln: 1  Col: 1   INS"), f"indicator: {rows[23]!r}")
            subprocess.run(base + ["send-keys", "Escape"], env=env, check=True)
            rows = wait_for("> EDIT")
            check(not any("F5:Paste" in r for r in rows), "the session's screen did not come back")
        finally:
            subprocess.run(base + ["kill-server"], env=env, capture_output=True)


def test(binary):
    test_save_run_and_discard(binary)
    test_opens_at_the_error(binary)
    test_one_key_one_line(binary)
    test_ctrl_c_keeps_the_editor(binary)
    test_sigterm_rescues_the_text(binary)
    test_resize_redraws(binary)
    test_pipe_mode(binary)
    test_tmux_screen(binary)


sys.exit(run(test))
