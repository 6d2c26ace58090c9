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
  session.env     environment settings, NAME=value one per line (optional);
                  they are made after the ZV* variables of the caller's
                  environment have been dropped, so ZVEDITOR can be given here
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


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
    with tempfile.TemporaryDirectory(prefix="zorvan-") as scratch:
        files = base + ".files"
        if os.path.isdir(files):
            shutil.copytree(files, scratch, dirs_exist_ok=True)
        with open(session, "rb") as stdin:
            run = subprocess.run([binary] + args, stdin=stdin, capture_output=True,
                                 cwd=scratch, env=env, timeout=60)
    ok = True
    if run.stdout != expected:
        ok = False
        print(f"output of {os.path.basename(session)} differs:")
        diff = difflib.unified_diff(
            expected.decode("latin-1").splitlines(keepends=True),
            run.stdout.decode("latin-1").splitlines(keepends=True),
            "expected", "actual")
        sys.stdout.writelines(line.replace("\r", "\\r") for line in diff)
    if run.returncode != status:
        ok = False
        print(f"exit status {run.returncode}, expected {status}")
    if run.stderr:
        sys.stdout.write("stderr:\n" + run.stderr.decode("latin-1"))
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
