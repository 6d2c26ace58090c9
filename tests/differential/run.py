#!/usr/bin/env python3
"""Runs programs through two builds of the interpreter and compares their output.

    run.py OLD_BINARY NEW_BINARY [--seeds FIRST:COUNT] [--jobs N] [--keep DIR] [FILE ...]

Without FILEs it runs COUNT programs of generate.py (seeds FIRST to
FIRST+COUNT-1; default 0:1000); with --sessions each seed is a typed session
that runs two generated programs in turn, LOADs and RUNs again (and a twin of the first, whose routines differ behind the same positions).  A FILE ending in .bas is run as the program
named on the command line; one ending in .in is piped in as a typed session,
with its .files directory beside it copied first and its .env settings made.  Each run has a scratch
directory of its own, standard input from /dev/null (or the session) and a
time limit.  Standard output (without the banner's first line, which names
the version) and the exit status must match byte for byte.  Every difference
is written to DIR (default ./differences): the program, and what each binary
printed; a difference that does not repeat when both are run again is kept
apart (a build whose output depends on where its memory was placed), and so
is one only in MEMORY's variable count and heap use with the new build's lower
(see fewer_waiting).  For example, against the build of an earlier commit:

    git worktree add --detach /tmp/old COMMIT && cmake -S /tmp/old -B /tmp/old/build \\
        -DCMAKE_BUILD_TYPE=Release && cmake --build /tmp/old/build -j8 --target zorvan
    tests/differential/run.py /tmp/old/build/zorvan build/zorvan --seeds 0:5000
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402

TIME_LIMIT = 5


def run(binary, program, stdin, files):
    """What the binary prints (bytes, exit status), or None on a timeout.  `program`
    is run from the command line; a dictionary of programs is written for a
    session instead, typed from `stdin` (its text, or a file's path)."""
    with tempfile.TemporaryDirectory() as scratch:
        if files:
            shutil.copytree(files, scratch, dirs_exist_ok=True)
        args = [binary]
        programs = program if isinstance(program, dict) else {"prog.bas": program} if program else {}
        for name, text in programs.items():
            with open(os.path.join(scratch, name), "w") as f:
                f.write(text)
        if isinstance(program, str):
            args.append("prog.bas")
        if isinstance(stdin, str) and not os.path.exists(stdin):
            with open(os.path.join(scratch, "typed.in"), "w") as f:
                f.write(stdin)
            stdin = os.path.join(scratch, "typed.in")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env["HOME"] = scratch
        settings = os.path.splitext(stdin or "")[0] + ".env"
        if stdin and os.path.exists(settings):
            with open(settings) as f:
                env.update(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        try:
            with open(stdin or os.devnull, "rb") as given:
                p = subprocess.run(args, cwd=scratch, stdin=given, capture_output=True,
                                   timeout=TIME_LIMIT, env=env)
        except subprocess.TimeoutExpired:
            return None
        out = p.stdout.split(b"\n", 1)
        return (out[1] if len(out) > 1 else b""), p.returncode


def compare(job, old, new):
    name, program, stdin, files = job
    a, b = run(old, program, stdin, files), run(new, program, stdin, files)
    if a is None:   # the new build may well be faster; a time-out in it alone is a difference
        return name, "timeout", None
    if a == b:
        return name, "same", None
    # A build whose output depends on where the system placed its memory
    # gives a difference that is not about the change; run both again.
    olds = [run(old, program, stdin, files) for _ in range(10)]  # the session-start build varies now and then
    news = [run(new, program, stdin, files) for _ in range(5)]
    if any(x != a for x in olds) or any(x != b for x in news):
        varies = " and ".join(tag for tag, runs, first in (("old", olds, a), ("new", news, b))
                              if any(x != first for x in runs))
        return name, "unrepeatable", (program, a, b, varies)
    if fewer_waiting(a, b):
        return name, "fewer waiting", (program, a, b, None)
    return name, "different", (program, a, b, None)


def fewer_waiting(a, b):
    """Whether the outputs differ only in MEMORY's variable count and heap use,
    the new build's never above the old's.  The session-start build lets
    variables ERASEd inside a FUNCTION body wait past the end of the statement
    around the call whenever a THEN part or a call's binding released the
    temporary blocks in between, until some later statement held one; the
    later builds give them back when that statement ends.  A count the new
    build has above the old one is still a difference."""
    if a[1] != b[1]:
        return False
    old_lines, new_lines = a[0].split(b"\n"), b[0].split(b"\n")
    if len(old_lines) != len(new_lines):
        return False
    for x, y in zip(old_lines, new_lines):
        if x == y:
            continue
        kind = b"Variables:" if b"Variables:" in x else b"General RAM:" if b"General RAM:" in x else None
        if kind is None or kind not in y:
            return False
        # "Variables: 1K ( 3%) used 30K free (15 variables)", "General RAM: 1K ( 0%) used 511K free"
        nx, ny = re.findall(rb"\d+", x), re.findall(rb"\d+", y)
        used = -1 if kind == b"Variables:" else 0
        if len(nx) != len(ny) or int(ny[used]) > int(nx[used]):
            return False
    return True


def twin(program):
    """The program with the same layout and other routines: each routine's
    depth guard stops one level sooner, and the parameters after the depth are
    given in the other order (the same text length, so every position stays)."""
    out = []
    for line in program.split("\n"):
        m = re.match(r"^(FUNCTION|SUB) (\w+[%!$]?)\(D%, (.*)\)$", line)
        if m:
            params = m.group(3).split(", ")
            line = "%s %s(D%%, %s)" % (m.group(1), m.group(2), ", ".join(reversed(params)))
        out.append(line.replace("IF D% < 0 THEN EXIT", "IF D% < 1 THEN EXIT"))
    return "\n".join(out)


def jobs_of(args):
    if not args.files:
        first, count = (int(x) for x in args.seeds.split(":"))
        for seed in range(first, first + count):
            if not args.sessions:
                yield "seed%d" % seed, generate.Generator(seed).program(), None, None
                continue
            # Two programs run in turn in one session: the stored program, its
            # routines and its variables change under what the first one left.
            first = generate.Generator(seed)
            programs = {"a.bas": first.program("END"),
                        "b.bas": generate.Generator(seed + 1000000).program("END")}
            # Typed lines over what a.bas left: each is tokenised into the same buffer.
            top = generate.Scope(["A%", "B%"], ["X!", "Y!"], ["S$", "T$"], 0)
            lines = [first.simple(top) for _ in range(4)]
            # c.bas is a.bas with each routine's first guard and its parameters
            # after the depth changed in place: the same positions and call
            # texts, other routines behind them once LOAD has run.
            programs["c.bas"] = twin(programs["a.bas"])
            typed = ('RUN "a"\n%s\nPRINT A%%; X!; S$\nRUN "b"\nRUN "a"\n%s\nLOAD "c"\n%s\nRUN\n%s\n'
                     'LOAD "a"\n%s\nLOAD "b"\nRUN\nPRINT A%%; T$\nQUIT\n'
                     % ("\n".join(lines), "\n".join(reversed(lines)), "\n".join(lines), "\n".join(lines),
                        "\n".join(lines)))
            yield "session%d" % seed, programs, typed, None
        return
    for path in args.files:
        base = os.path.splitext(path)[0]
        if path.endswith(".in"):
            files = base + ".files" if os.path.isdir(base + ".files") else None
            yield path, None, path, files
        else:
            with open(path) as f:
                yield path, f.read(), None, os.path.dirname(path) or "."


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("files", nargs="*")
    ap.add_argument("--seeds", default="0:1000")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", default="differences")
    ap.add_argument("--sessions", action="store_true",
                    help="run two generated programs in turn in one typed session per seed")
    args = ap.parse_args()
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    counts = {"same": 0, "different": 0, "unrepeatable": 0, "timeout": 0, "fewer waiting": 0}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for name, verdict, detail in pool.map(lambda j: compare(j, old, new), jobs_of(args)):
            counts[verdict] += 1
            if verdict in ("same", "timeout"):
                continue
            print(verdict.upper().replace(" ", "-") + ":", name, "(varies from run to run: %s)" % detail[3] if detail[3] else "", flush=True)
            os.makedirs(args.keep, exist_ok=True)
            stem = os.path.join(args.keep, os.path.basename(name).replace(".", "_"))
            stem += {"unrepeatable": "_unrepeatable", "fewer waiting": "_fewer_waiting"}.get(verdict, "")
            program, a, b, _ = detail
            for suffix, text in (program.items() if isinstance(program, dict) else [(".bas", program)]):
                if text is not None:
                    with open(stem + "_" + suffix if isinstance(program, dict) else stem + suffix, "w") as f:
                        f.write(text)
            for tag, result in (("old", a), ("new", b)):
                with open("%s.%s" % (stem, tag), "wb") as f:
                    f.write(b"timeout\n" if result is None else result[0] + b"\nexit %d\n" % result[1])
    print("compared: %(same)d same, %(different)d different, %(unrepeatable)d differing from run to run,"
          " %(timeout)d timed out in the old build, %(fewer waiting)d with fewer erased variables waiting"
          % counts)
    return 1 if counts["different"] else 0


if __name__ == "__main__":
    sys.exit(main())
