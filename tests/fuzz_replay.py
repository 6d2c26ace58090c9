#!/usr/bin/env python3
"""Replays one fuzz input through the built interpreter, as the fuzz target
would run it, and fails on a crash, a sanitizer report or a hang.

    fuzz_replay.py <zorvan binary> <input>

An input is typed lines, or a program file and typed lines split at the first
line "=====" (fuzz/zorvan_fuzz.cpp).  The inputs in fuzz/regressions/ are the
faults the fuzz target and review found; replaying them here needs no clang.
The session runs in a scratch directory with HOME pointing into it.
"""
import os
import subprocess
import sys
import tempfile

SEPARATOR = b"\n=====\n"
REPORTS = (b"AddressSanitizer", b"UndefinedBehaviorSanitizer", b"runtime error:", b"LeakSanitizer")


def main():
    binary, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(case, "rb") as f:
        data = f.read()
    args = [binary]
    with tempfile.TemporaryDirectory(prefix="zorvan-replay-") as scratch:
        if SEPARATOR in data:
            program, data = data.split(SEPARATOR, 1)
            with open(os.path.join(scratch, "p.bas"), "wb") as f:
                f.write(program)
            args.append("p.bas")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env.update(HOME=scratch, TERM="dumb")
        try:
            r = subprocess.run(args, input=data, capture_output=True, cwd=scratch, env=env, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"{case}: no end within 60 s")
            return 1
    problems = []
    if r.returncode < 0:
        problems.append(f"killed by signal {-r.returncode}")
    if any(word in r.stderr for word in REPORTS):
        problems.append("sanitizer report:\n" + r.stderr.decode(errors="replace")[-3000:])
    if r.returncode > 0 and not problems:
        problems.append(f"exit status {r.returncode}")
    for p in problems:
        print(f"{case}: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
