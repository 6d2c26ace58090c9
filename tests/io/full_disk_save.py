#!/usr/bin/env python3
"""SAVE over an existing program when the new text cannot be written whole:
the old file keeps every byte, no temporary file is left beside it, and a
save that fits replaces the file and keeps its permissions.

    full_disk_save.py <zorvan binary>

The write fails in two ways: on a 16 KB tmpfs mounted in a private mount
namespace (`unshare -r -m`, where the system allows it), and through a
file-size limit (RLIMIT_FSIZE, everywhere).
"""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

OLD = b"Print \"old program\"\r\nEnd\r\n"


def big_program(path):
    # About 60 KB of listing: more than the small file system holds and more
    # than the file-size limit allows.
    with open(path, "w") as f:
        for n in range(1500):
            f.write(f'PRINT "line {n:05d} of a program too big to save"\n')


def run(binary, directory, session, preexec=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
    env["HOME"] = directory
    env["TERM"] = "dumb"
    return subprocess.run([binary], input=session.encode(), capture_output=True,
                          cwd=directory, env=env, timeout=60, preexec_fn=preexec)


def check_failed_save(binary, scratch, target_dir, preexec=None):
    """Loads the big program and saves it over keep.bas in target_dir."""
    big = os.path.join(scratch, "big.bas")
    big_program(big)
    keep = os.path.join(target_dir, "keep.bas")
    session = f'LOAD "{big}"\r\nSAVE "{target_dir}/keep"\r\nPRINT "after"\r\n'
    result = run(binary, scratch, session, preexec)
    out = result.stdout.decode(errors="replace")
    problems = []
    if f"Error: Cannot write to {target_dir}/keep.bas" not in out:
        problems.append("no write error reported:\n" + out[-400:])
    if "after" not in out:
        problems.append("the session did not go on after the error")
    with open(keep, "rb") as f:
        if f.read() != OLD:
            problems.append("the old keep.bas was changed")
    left = sorted(set(os.listdir(target_dir)) - {"keep.bas"})
    if left:
        problems.append(f"files left beside keep.bas: {left}")
    return problems


def limit_file_size():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))


def rlimit_case(binary):
    with tempfile.TemporaryDirectory(prefix="zorvan-") as scratch:
        target = os.path.join(scratch, "target")
        os.mkdir(target)
        with open(os.path.join(target, "keep.bas"), "wb") as f:
            f.write(OLD)
        return check_failed_save(binary, scratch, target, preexec=limit_file_size)


def can_unshare():
    if not shutil.which("unshare"):
        return False
    probe = subprocess.run(["unshare", "-r", "-m", "sh", "-c",
                            "d=$(mktemp -d) && mount -t tmpfs -o size=16k tmpfs $d && umount $d; r=$?; rmdir $d; exit $r"],
                           capture_output=True)
    return probe.returncode == 0


def tmpfs_case(binary):
    """The whole check runs inside the namespace, where the mount is seen."""
    with tempfile.TemporaryDirectory(prefix="zorvan-") as scratch:
        target = os.path.join(scratch, "small")
        os.mkdir(target)
        script = (f'mount -t tmpfs -o size=16k tmpfs {target} && '
                  f'exec "$0" "$@"')
        inner = [sys.executable, os.path.abspath(__file__), "--inside", binary, scratch, target]
        r = subprocess.run(["unshare", "-r", "-m", "sh", "-c", script] + inner,
                           capture_output=True, timeout=120)
        text = r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace")
        return [] if r.returncode == 0 else ["tmpfs: " + text]


def permissions_case(binary):
    """A save that succeeds replaces the file and keeps its mode."""
    with tempfile.TemporaryDirectory(prefix="zorvan-") as scratch:
        keep = os.path.join(scratch, "keep.bas")
        with open(keep, "wb") as f:
            f.write(OLD)
        os.chmod(keep, 0o640)
        link = os.path.join(scratch, "link.bas")
        os.symlink("keep.bas", link)
        run(binary, scratch, 'LOAD "keep"\r\nSAVE "link"\r\n')
        problems = []
        if not os.path.islink(link):
            problems.append("SAVE through a symbolic link replaced the link")
        mode = stat.S_IMODE(os.stat(keep).st_mode)
        if mode != 0o640:
            problems.append(f"mode after SAVE is {mode:o}, not 640")
        with open(keep, "rb") as f:
            if f.read() != OLD:
                problems.append("the saved text differs from the loaded one")
        if sorted(os.listdir(scratch)) != ["keep.bas", "link.bas"]:
            problems.append(f"files left: {sorted(os.listdir(scratch))}")
        return problems


def main():
    if sys.argv[1] == "--inside":
        binary, scratch, target = sys.argv[2:5]
        with open(os.path.join(target, "keep.bas"), "wb") as f:
            f.write(OLD)
        problems = check_failed_save(binary, scratch, target)
        print("\n".join(problems))
        return 1 if problems else 0
    binary = os.path.abspath(sys.argv[1])
    problems = rlimit_case(binary) + permissions_case(binary)
    if can_unshare():
        problems += tmpfs_case(binary)
    else:
        print("no private mount namespace here: the tmpfs case is left out")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
