"""The command line: --help, --version, --run FILE [ARGS...] with its exit
statuses, and a start-up file that cannot be opened.

    test_options.py <zorvan binary>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []

    with tempfile.TemporaryDirectory(prefix="zorvan-cli-") as scratch:
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env["HOME"] = scratch
        env["TERM"] = "dumb"

        def write(name, text):
            with open(os.path.join(scratch, name), "w") as f:
                f.write(text)

        def run(args, stdin=b"", timeout=20):
            return subprocess.run([binary] + args, input=stdin, capture_output=True, cwd=scratch,
                                  env=env, timeout=timeout)

        def check(what, condition, result=None):
            if not condition:
                detail = ""
                if result is not None:
                    detail = f"\n  status {result.returncode}\n  stdout {result.stdout!r}\n  stderr {result.stderr!r}"
                failures.append(what + detail)

        # --help and --version, only as the sole argument.
        r = run(["--help"])
        check("--help exits 0 with a usage on stdout", r.returncode == 0 and r.stdout.startswith(b"Usage: zorvan")
              and not r.stderr, r)
        for word in (b"--run", b"ZVDIR", b"ZVEDITOR", b"ZVCOLOURS", b"ZVCOMn", b"ZVCHARSET", b"man zorvan", b"README"):
            check(f"--help mentions {word!r}", word in r.stdout, r)
        r = run(["--version"])
        check("--version prints the version line", r.returncode == 0 and r.stdout == b"DOS Zorvan Ver 5.05.02 Beta 3\n",
              r)
        # Anywhere but alone it is a program file's name like any other.
        r = run(["--version", "x"], b"QUIT\n")
        check("--version with more arguments is a program file", r.returncode == 0
              and r.stdout.startswith(b"DOS Zorvan Ver 5.05.02 Beta 3\r\n") and b"> QUIT\r\n" in r.stdout
              and r.stderr == b"zorvan: cannot open --version: No such file or directory\n", r)

        # A start-up file that cannot be opened: told on stderr, start-up goes on.
        write("AUTORUN.BAS", 'PRINT "autorun ran"\n')
        r = run(["nosuch.bas"], b"PRINT 6*7\n")
        check("an unopenable start-up file is reported on stderr",
              r.stderr == b"zorvan: cannot open nosuch.bas: No such file or directory\n", r)
        check("start-up goes on with AUTORUN.BAS and the prompt", r.returncode == 0 and b"autorun ran\r\n" in r.stdout
              and b" 42\r\n" in r.stdout, r)
        os.remove(os.path.join(scratch, "AUTORUN.BAS"))

        # --run: no banner, no prompt, INPUT reads standard input, ZV.CmdLine$.
        write("script.bas", 'PRINT ZV.CmdLine$\nINPUT "n"; N\nPRINT N * 2\nLINE INPUT L$\nPRINT "[" + L$ + "]"\n')
        r = run(["--run", "script.bas", "one", "two words"], b"21\nrest of it\n")
        check("--run runs the script with its arguments",
              r.returncode == 0 and r.stdout == b'script.bas one "two words"\r\nn? 21\r\n 42\r\nrest of it\r\n[rest of it]\r\n'
              and not r.stderr, r)
        write("noext.bas", 'PRINT "found with .bas"\n')
        r = run(["--run", "noext"])
        check("--run adds .bas to a name without a dot", r.returncode == 0 and r.stdout == b"found with .bas\r\n", r)

        cases = [
            ("the last line", 'PRINT 1\n', 0, b" 1\r\n"),
            ("END", 'PRINT 1\nEND\nPRINT 2\n', 0, b" 1\r\n"),
            ("QUIT", 'PRINT 1\nQUIT\nPRINT 2\n', 0, b" 1\r\n"),
            ("an error", 'PRINT 1\nPRINT 1 / 0\nPRINT 2\n', 1, b" 1\r\n[2] Print 1 / 0\r\nError: Divide by zero\r\n"),
            ("a trapped error", 'ON ERROR SKIP\nPRINT 1 / 0\nPRINT 2\n', 0, b" 2\r\n"),
            ("a malformed definition", 'SUB\nEND SUB\n', 1, None),
            ("a line too long", 'PRINT 1\n' + 'REM ' + 'x' * 2100 + '\n', 1,
             b"In status.bas, line 2\r\nError: Line is too long\r\n"),
            ("the end of input at INPUT", 'INPUT A\nPRINT "not here"\n', 0, b"? "),
        ]
        for what, program, status, output in cases:
            write("status.bas", program)
            r = run(["--run", "status.bas"])
            check(f"--run after {what}: status {status}", r.returncode == status
                  and (output is None or r.stdout == output) and not r.stderr, r)

        r = run(["--run", "nosuch.bas"])
        check("--run with a missing file", r.returncode == 1 and r.stdout == b""
              and r.stderr == b"zorvan: cannot open nosuch.bas: No such file or directory\n", r)
        r = run(["--run"])
        check("--run without a file is a usage error", r.returncode == 2 and b"--run" in r.stderr, r)

        # Ctrl-C (SIGINT) stops the script with status 130.  Piped output
        # is written when the program waits (PAUSE), so "started" arrives.
        write("forever.bas", 'PRINT "started"\nDO\nPAUSE 10\nLOOP\n')
        p = subprocess.Popen([binary, "--run", "forever.bas"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=scratch, env=env)
        first = p.stdout.readline()
        time.sleep(0.2)
        p.send_signal(signal.SIGINT)
        try:
            out, err = p.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            out, err = p.communicate()
        check("--run after Ctrl-C: status 130", p.returncode == 130 and first == b"started\r\n",
              subprocess.CompletedProcess([], p.returncode, first + out, err))

        leftovers = sorted(set(os.listdir(scratch)) - {"script.bas", "noext.bas", "status.bas",
                                                        "forever.bas"})
        check("no history written by piped sessions", leftovers == [], None)

    if failures:
        for f in failures:
            print("FAIL:", f)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
