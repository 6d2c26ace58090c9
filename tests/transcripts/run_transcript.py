#!/usr/bin/env python3
"""Pipes a typed session through the interpreter and compares what it prints.

    run_transcript.py <zorvan binary> <session.in>

The session runs in a fresh scratch directory.  Beside session.in:
  session.out     the expected standard output, byte for byte (required)
  session.files/  copied into the scratch directory first (optional)
  session.args    command-line arguments, one per line (optional); an argument
                  naming a file of the repository (examples/primes.bas) is
                  passed as that file's full path
  session.status  the expected exit status (optional; default 0)
  session.err     the expected standard error (optional; default nothing)
  session.env     environment settings, NAME=value one per line (optional);
                  they are made after the ZV* variables of the caller's
                  environment have been dropped, so ZVEDITOR can be given here
  session.port    a serial port for the session (optional): ZVCOM1 names the
                  slave end of a pseudo-terminal pair, the file's bytes are
                  what the device has sent before the session starts, and
                  what the device received is compared too, after the output
                  and a line "=== COM1 received ===\n"
"""
import difflib
import fcntl
import os
import struct
import termios
import time
import tty
import shutil
import subprocess
import sys
import tempfile


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


class FakePort:
    """The device end of a pseudo-terminal pair; the slave stays open here
    too, so that what was sent waits for the interpreter's OPEN."""

    def __init__(self, sent):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.name = os.ttyname(self.slave)
        os.write(self.master, sent)
        deadline = time.monotonic() + 5
        while self.waiting() < len(sent) and time.monotonic() < deadline:
            time.sleep(0.001)

    def waiting(self):
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]

    def received(self):
        os.set_blocking(self.master, False)
        data = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        os.close(self.master)
        os.close(self.slave)
        return data


def main():
    binary, session = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    base = session[: -len(".in")]
    expected = read(base + ".out")
    if expected is None:
        print(f"missing {base}.out")
        return 1
    repository = os.path.dirname(os.path.dirname(os.path.dirname(session)))
    args = [a for a in (read(base + ".args", b"").decode().splitlines()) if a]
    args = [os.path.join(repository, a) if os.path.exists(os.path.join(repository, a)) else a
            for a in args]
    status = int(read(base + ".status", b"0").decode().strip() or 0)
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
    env["TERM"] = "dumb"
    for line in read(base + ".env", b"").decode().splitlines():
        if "=" in line:
            name, value = line.split("=", 1)
            env[name] = value
    sent = read(base + ".port")
    port = FakePort(sent) if sent is not None else None
    if port:
        env["ZVCOM1"] = port.name
    with tempfile.TemporaryDirectory(prefix="zorvan-") as scratch:
        files = base + ".files"
        if os.path.isdir(files):
            shutil.copytree(files, scratch, dirs_exist_ok=True)
        with open(session, "rb") as stdin:
            run = subprocess.run([binary] + args, stdin=stdin, capture_output=True,
                                 cwd=scratch, env=env, timeout=60)
    actual = run.stdout
    if port:
        actual += b"=== COM1 received ===\n" + port.received()
    ok = True
    if actual != expected:
        ok = False
        print(f"output of {os.path.basename(session)} differs:")
        diff = difflib.unified_diff(
            expected.decode("latin-1").splitlines(keepends=True),
            actual.decode("latin-1").splitlines(keepends=True),
            "expected", "actual")
        sys.stdout.writelines(line.replace("\r", "\\r") for line in diff)
    if run.returncode != status:
        ok = False
        print(f"exit status {run.returncode}, expected {status}")
    if run.stderr != read(base + ".err", b""):
        sys.stdout.write("stderr:\n" + run.stderr.decode("latin-1"))
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
