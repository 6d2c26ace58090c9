"""The interpreter in a pseudo-terminal of a known size, for the terminal tests.

Only the standard library: os, pty-style descriptors, termios and select.
"""
import errno
import fcntl
import os
import select
import signal
import struct
import sys
import tempfile
import termios
import time

COLUMNS, ROWS = 80, 25
PROMPT = b"> "


class Session:
    def __init__(self, argv, cwd=None, columns=COLUMNS, rows=ROWS, env=None):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.initial_settings = termios.tcgetattr(self.slave)
        self.scratch = tempfile.TemporaryDirectory(prefix="zorvan-tty-")
        self.cwd = cwd or self.scratch.name
        environment = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        environment["TERM"] = "xterm"
        # The prompt keeps its history in $HOME: never the real one.
        self.home = tempfile.TemporaryDirectory(prefix="zorvan-home-")
        environment["HOME"] = self.home.name
        environment.update(env or {})
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                os.close(self.master)
                if self.slave > 2:
                    os.close(self.slave)
                os.chdir(self.cwd)
                os.execve(argv[0], argv, environment)
            finally:
                os._exit(127)
        # The parent keeps its slave descriptor, so the terminal's settings
        # can still be read after the child has gone.
        self.output = b""
        self.status = None

    def send(self, data):
        os.write(self.master, data)

    def read_some(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 4096)
        except OSError as e:
            if e.errno == errno.EIO:
                return False
            raise
        # The terminal turns each LF into CR LF, so the interpreter's CR LF
        # arrives as CR CR LF; fold it back to what was written.
        self.output = (self.output + chunk).replace(b"\r\r\n", b"\r\n")
        return bool(chunk)

    def expect(self, text, timeout=5.0, after=0):
        """Reads until `text` appears in the output at or after offset
        `after`; returns the offset just past it."""
        deadline = time.monotonic() + timeout
        while True:
            at = self.output.find(text, after)
            if at >= 0:
                return at + len(text)
            left = deadline - time.monotonic()
            if left <= 0 or (not self.read_some(min(left, 0.2)) and self.exited()):
                at = self.output.find(text, after)
                if at >= 0:
                    return at + len(text)
                raise AssertionError(f"expected {text!r}; output so far:\n{self.output!r}")

    def settle(self, quiet=0.3):
        """Reads until nothing more arrives for `quiet` seconds."""
        while self.read_some(quiet):
            pass

    def settings(self):
        return termios.tcgetattr(self.slave)

    def exited(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
        return self.status is not None

    def wait(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while not self.exited():
            if time.monotonic() > deadline:
                raise AssertionError(f"the interpreter did not end; output:\n{self.output!r}")
            self.read_some(0.05)
        self.settle(0.05)
        return self.status

    def close(self):
        if not self.exited():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)
        self.scratch.cleanup()
        self.home.cleanup()


def run(test):
    """Runs `test(binary)` and turns an AssertionError into exit status 1."""
    binary = os.path.abspath(sys.argv[1])
    try:
        test(binary)
    except AssertionError as e:
        print(f"FAIL: {e}")
        return 1
    print("ok")
    return 0


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def type_line(s, line, timeout=5.0):
    """Types a line; returns what it printed before the next prompt."""
    start = len(s.output)
    s.send(line + b"\r")
    echoed = s.expect(line + b"\r\n", after=start)
    end = s.expect(PROMPT, after=echoed, timeout=timeout)
    return s.output[echoed:end - len(PROMPT)]


def quit_session(s):
    """Types QUIT and checks that the interpreter ends with status 0."""
    s.send(b"QUIT\r")
    status = s.wait()
    check(status == 0, f"exit status {status} after QUIT")


def start_at_prompt(binary, **kw):
    """A session past the banner, waiting at its first prompt."""
    s = Session([binary], **kw)
    s.expect(b"Beta 3")
    s.expect(PROMPT)
    return s
