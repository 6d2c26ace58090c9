#!/usr/bin/env python3
"""Cuts a program down to the lines that keep two builds' outputs apart.

    reduce.py OLD_BINARY NEW_BINARY PROG.bas OUT.bas [--session TYPED.in] [--no-memory]

Drops runs of lines (halving their length down to one) as long as the two
builds still print different things, and writes what is left to OUT.bas.
With --session the program is stored as a.bas and TYPED.in is piped in (it
would RUN "a"); with --no-memory MEMORY's variable and heap lines are left
out of the comparison, so that a difference elsewhere is kept.  The result
is seldom the smallest program, but small enough to read; the lines it keeps
need not make sense on their own, only show the difference.
"""
import argparse
import os
import subprocess
import tempfile

TIME_LIMIT = 10


def output(binary, text, session, no_memory):
    with tempfile.TemporaryDirectory() as scratch:
        name = "a.bas" if session else "p.bas"
        with open(os.path.join(scratch, name), "w") as f:
            f.write(text)
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env["HOME"] = scratch
        try:
            with open(session or os.devnull, "rb") as typed:
                p = subprocess.run([binary] if session else [binary, name], cwd=scratch, stdin=typed,
                                   capture_output=True, timeout=TIME_LIMIT, env=env)
        except subprocess.TimeoutExpired:
            return None
        lines = p.stdout.split(b"\n")[1:]     # the banner's first line names the version
        if no_memory:
            lines = [x for x in lines if b"Variables:" not in x and b"General RAM:" not in x]
        return lines, p.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("program")
    ap.add_argument("out")
    ap.add_argument("--session")
    ap.add_argument("--no-memory", action="store_true")
    args = ap.parse_args()
    session = os.path.abspath(args.session) if args.session else None

    def differs(lines):
        text = "\n".join(lines) + "\n"
        a = output(args.old, text, session, args.no_memory)
        b = output(args.new, text, session, args.no_memory)
        return a is not None and b is not None and a != b

    with open(args.program) as f:
        lines = f.read().rstrip("\n").split("\n")
    if not differs(lines):
        raise SystemExit("the two builds print the same for " + args.program)
    n = len(lines) // 2
    while n >= 1:
        i, cut = 0, False
        while i < len(lines):
            trial = lines[:i] + lines[i + n:]
            if trial and differs(trial):
                lines, cut = trial, True
            else:
                i += n
        if not cut:
            n //= 2
    with open(args.out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%d lines" % len(lines))


if __name__ == "__main__":
    main()
