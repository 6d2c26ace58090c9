"""Serial ports against a pseudo-terminal pair standing in for the device
(ZVCOM1 names its slave end): a megabyte each way with PRINT # and INPUT$
well within five seconds; waits for a byte or for room that cost no
processor time and end on Ctrl-C; RUN and NEW give the port up."""
import fcntl
import os
import resource
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

from pty_session import PROMPT, check, quit_session, run, start_at_prompt, type_line

MEGABYTE = 1 << 20
TIOCGEXCL = 0x80045440


class Device:
    """The other end of the port; keeps the slave open so that the flags of
    the slave can be read and what is sent waits for the port."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.name = os.ttyname(self.slave)

    def exclusive(self):
        return struct.unpack("i", fcntl.ioctl(self.slave, TIOCGEXCL, b"\0" * 4))[0] != 0

    def close(self):
        os.close(self.master)
        os.close(self.slave)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def throughput(binary):
    device = Device()
    pattern = bytes(range(256)) * (MEGABYTE // 256)
    program = b"\n".join([
        b'OPEN "COM1:115200,N,8,1" AS #1',
        b'S$ = ""',
        b"FOR I = 0 TO 127: S$ = S$ + CHR$(I): NEXT",
        b"T$ = \"\"",
        b"FOR I = 128 TO 255: T$ = T$ + CHR$(I): NEXT",
        b"FOR I = 1 TO 4096: PRINT #1, S$; T$;: NEXT",
        b"N% = 0",
        b"DO",
        b"  N% = N% + LEN(INPUT$(255, #1))",
        b"LOOP UNTIL N% >= 1048576",
        b'PRINT "received"; N%',
        b"CLOSE #1",
        b"QUIT",
    ]) + b"\n"
    received = bytearray()

    def device_end():
        # Read everything the program sends, then send as much back.
        while len(received) < MEGABYTE:
            received.extend(os.read(device.master, 65536))
        view = memoryview(pattern)
        while view:
            view = view[os.write(device.master, view):]

    with tempfile.TemporaryDirectory(prefix="zorvan-serial-") as scratch:
        path = os.path.join(scratch, "megabyte.bas")
        with open(path, "wb") as f:
            f.write(program)
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZV")}
        env.update(ZVCOM1=device.name, HOME=scratch, TERM="dumb")
        other_end = threading.Thread(target=device_end, daemon=True)
        other_end.start()
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        result = subprocess.run([binary, path], stdin=subprocess.DEVNULL, capture_output=True,
                                cwd=scratch, env=env, timeout=60)
        seconds = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        other_end.join(5)
    device.close()
    check(result.returncode == 0, f"exit status {result.returncode}: {result.stdout!r} {result.stderr!r}")
    check(b"received 1048576" in result.stdout, f"output {result.stdout!r}")
    check(bytes(received) == pattern, f"{len(received)} bytes arrived, not the megabyte sent")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    print(f"1 MiB each way: {seconds:.2f} s, {cpu:.2f} s of processor time")
    check(seconds < 5, f"a megabyte each way took {seconds:.2f} s")


def waits(binary):
    device = Device()
    s = start_at_prompt(binary, env={"ZVCOM1": device.name})
    try:
        type_line(s, b'OPEN "COM1" AS #1')
        check(device.exclusive(), "the port is not held exclusively")

        # Waiting for a byte that does not come: EOF's attempts sleep.
        start = len(s.output)
        s.send(b"DO WHILE EOF(1) : LOOP : PRINT \"got \"; INPUT$(5, #1)\r")
        s.expect(b"LOOP", after=start)
        time.sleep(0.3)
        used = cpu_seconds(s.pid)
        time.sleep(1.0)
        used = cpu_seconds(s.pid) - used
        check(used < 0.5, f"waiting for a byte used {used:.2f} s of processor time in a second")
        os.write(device.master, b"hello")
        s.expect(b"got hello", after=start)
        s.expect(PROMPT, after=start)

        # A write the port cannot take: nobody reads, so it waits, asleep,
        # until Ctrl-C.
        start = len(s.output)
        s.send(b'S$ = STRING$(255, "x") : DO : PRINT #1, S$; : LOOP\r')
        s.expect(b"LOOP\r\n", after=start)
        time.sleep(0.5)
        used = cpu_seconds(s.pid)
        time.sleep(1.0)
        used = cpu_seconds(s.pid) - used
        check(used < 0.2, f"a write waiting for room used {used:.2f} s of processor time in a second")
        busy = len(s.output)
        s.send(b"\x03")
        end = s.expect(PROMPT, after=busy, timeout=3)
        check(b"Error" not in s.output[busy:end], f"a break is no error: {s.output[busy:end]!r}")
        # The port is still open, and what was written did arrive.
        os.set_blocking(device.master, False)
        arrived = os.read(device.master, 1 << 20)
        check(arrived and set(arrived) == {ord("x")}, f"the device received {arrived[:20]!r}")
        check(type_line(s, b"PRINT LOC(1), LOF(1)").strip() == b"0\t 0", "LOC and LOF of the port")

        # RUN and NEW close the port and give up the claim.
        type_line(s, b"NEW")
        check(not device.exclusive(), "NEW left the port claimed")
        type_line(s, b'OPEN "COM1" AS #1')
        check(device.exclusive(), "the port could not be claimed again")
        type_line(s, b"RUN")
        check(not device.exclusive(), "RUN left the port claimed")
        quit_session(s)
    finally:
        s.close()
        device.close()


def test(binary):
    throughput(binary)
    waits(binary)


sys.exit(run(test))
