"""cmake --install into a temporary prefix: the interpreter, the manual page
zorvan(1) (which man -l must read), the README and the examples.

    test_install.py <zorvan binary> <build directory>
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    build = os.path.abspath(sys.argv[2])
    failures = []

    def check(what, condition):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory(prefix="zorvan-install-") as prefix:
        r = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, timeout=120)
        if r.returncode != 0:
            print(f"FAIL: cmake --install: {r.stdout!r} {r.stderr!r}")
            return 1
        binary = os.path.join(prefix, "bin", "zorvan")
        page = os.path.join(prefix, "share", "man", "man1", "zorvan.1")
        docs = os.path.join(prefix, "share", "doc", "zorvan")
        for path in (binary, page, os.path.join(docs, "README.md"), os.path.join(docs, "examples", "hello.bas"),
                     os.path.join(docs, "examples", "primes.bas")):
            check(f"{os.path.relpath(path, prefix)} is installed", os.path.isfile(path))
        check("the interpreter is executable", os.access(binary, os.X_OK))
        if os.access(binary, os.X_OK):
            r = subprocess.run([binary, "--version"], capture_output=True, timeout=20)
            check("the installed interpreter runs", r.returncode == 0 and r.stdout.startswith(b"DOS Zorvan Ver"))
            with tempfile.TemporaryDirectory(prefix="zorvan-run-") as scratch:
                hello = os.path.join(docs, "examples", "hello.bas")
                r = subprocess.run([binary, "--run", hello], capture_output=True, cwd=scratch, timeout=20,
                                   env=dict(os.environ, HOME=scratch))
                check("an installed example runs", r.returncode == 0 and r.stdout and not r.stderr)

        if shutil.which("man") is None:
            print("skip: man is not installed, the manual page was not read")
        elif os.path.isfile(page):
            r = subprocess.run(["man", "-l", page], capture_output=True, timeout=60,
                               env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80"))
            text = r.stdout.decode("utf-8", "replace")
            check(f"man -l reads the page (status {r.returncode}, stderr {r.stderr!r})", r.returncode == 0)
            for section in ("NAME", "SYNOPSIS", "OPTIONS", "KEYS AT THE PROMPT", "ENVIRONMENT", "FILES",
                            "EXIT STATUS", "--run", "ZVCHARSET", ".zorvan_history"):
                check(f"the page shows {section}", section in text)

    if failures:
        for f in failures:
            print("FAIL:", f)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
