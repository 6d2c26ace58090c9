// Serial devices through termios.  Descriptors are non-blocking; every wait
// is a poll on the device and on the break handler's wake-up pipe, so a wait
// costs no processor time and Ctrl-C ends it at once.
#include "platform/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// The negative errno. The fallback to -EIO keeps a failure from coming out as 0, which callers
// take for success or nothing waiting.
int failure() { return errno > 0 ? -errno : -EIO; }

struct Speed {
    int32_t baud;
    speed_t code;
};
// termios takes its own speed constants rather than plain numbers, so a rate missing here, such as
// 14400, is refused.
constexpr Speed SPEEDS[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool speed_code(int32_t baud, speed_t* code) {
    for (const Speed& s : SPEEDS)
        if (s.baud == baud) {
            *code = s.code;
            return true;
        }
    return false;
}

void set_bits(tcflag_t& flags, tcflag_t bits, bool on) {
    if (on) flags |= bits;
    else flags &= ~bits;
}

// The old parity bits go first, so changing from mark to even leaves no PARODD or CMSPAR behind.
// CMSPAR makes the parity bit constant: 1 with PARODD, 0 without. An unknown letter returns false
// with the bits already cleared.
bool set_parity(termios& t, char parity) {
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
    switch (parity) {
    case 'N': return true;
    case 'E': t.c_cflag |= PARENB; return true;
    case 'O': t.c_cflag |= PARENB | PARODD; return true;
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; return true;
    case 'S': t.c_cflag |= PARENB | CMSPAR; return true;
    }
    return false;
}

// Indexed by data bits minus 5: 7 bits pick entry 2, CS7.
constexpr tcflag_t DATA_SIZES[] = {CS5, CS6, CS7, CS8};

// Sets or clears a modem line; a device without modem lines (a
// pseudo-terminal) has nothing to set, which is not an error.
int set_line(int fd, int line, PortSwitch state) {
    if (state != SWITCH_ON && state != SWITCH_OFF) return 0;
    // Both requests touch just the lines in the mask, so setting DTR leaves RTS as it was.
    if (ioctl(fd, state == SWITCH_ON ? TIOCMBIS : TIOCMBIC, &line) == 0) return 0;
    return errno == ENOTTY || errno == EINVAL ? 0 : failure();
}

void drain_wake_pipe(int fd) {
    char junk[64];
    // Ends when a read finds the pipe empty, which needs a non-blocking read end. Several breaks
    // may have left several bytes.
    while (read(fd, junk, sizeof junk) > 0) {
    }
}

// Polls the device for `events` and the break pipe together: 1 when the
// device is ready (or hung up), 0 after the time, -EINTR for a break.  What
// the console has been given shows before anything waits.
int wait_for(int fd, short events, int wait_ms) {
    out_flush();
    int wake = break_wake_fd();
    pollfd p[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    nfds_t count = wake >= 0 ? 2 : 1;
    int r = poll(p, count, wait_ms);
    if (r < 0) return errno == EINTR ? -EINTR : failure();
    // Looked at before the device, so a break wins when both are ready. Without the drain, the
    // same break would end the next wait too.
    if (count == 2 && (p[1].revents & POLLIN)) {
        drain_wake_pipe(wake);
        return -EINTR;
    }
    return r > 0 ? 1 : 0;
}

// Returns 0 both when nothing is waiting and at end of file; port_read tells them apart by polling
// in between.
ptrdiff_t read_now(int fd, uint8_t* buffer, size_t size) {
    for (;;) {
        ssize_t n = read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : failure();
    }
}

}  // namespace

// Zero fields and SWITCH_KEEP leave their part of t alone. On false, t may be partly changed and
// must be thrown away.
bool settings_to_termios(const PortSettings& s, termios& t) {
    if (s.baud != 0) {
        speed_t code;
        if (!speed_code(s.baud, &code) || cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0) return false;
    }
    if (s.parity != 0 && !set_parity(t, s.parity)) return false;
    if (s.data_bits != 0) {
        // Must come before the table lookup, which has entries for 5 to 8 alone.
        if (s.data_bits < 5 || s.data_bits > 8) return false;
        t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | DATA_SIZES[s.data_bits - 5];
    }
    if (s.stop_halves == 3) return false;  // 1.5 stop bits: no termios form
    // Counted in half bits: 4 sets CSTOPB for two stop bits, 2 clears it for one.
    if (s.stop_halves != 0) set_bits(t.c_cflag, CSTOPB, s.stop_halves == 4);
    if (s.xon != SWITCH_KEEP) {
        set_bits(t.c_iflag, IXON | IXOFF, s.xon == SWITCH_ON);
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // No DSR handshake and no DTR handshake exist here.
    if (s.dsr_flow == SWITCH_ON || s.dsr_sense == SWITCH_ON || s.dtr == SWITCH_HANDSHAKE) return false;
    // One flag covers RTS/CTS in both directions.
    if (s.cts_flow == SWITCH_ON || s.rts == SWITCH_HANDSHAKE) t.c_cflag |= CRTSCTS;
    else if (s.cts_flow == SWITCH_OFF || s.rts != SWITCH_KEEP) t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    return true;
}

int port_open(const char* path) {
    // O_NONBLOCK also keeps the open from waiting for a carrier, O_NOCTTY keeps the device from
    // becoming our controlling terminal, and O_CLOEXEC keeps the descriptor out of programs we
    // start.
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure();
    if (!isatty(fd)) {
        close(fd);
        return -ENOTTY;
    }
    return fd;
}

// The exclusive mark belongs to the device, not to this descriptor: further opens by ordinary
// users fail until port_close lifts it.
int port_claim(int fd) { return ioctl(fd, TIOCEXCL) == 0 ? 0 : failure(); }

// Leaves the exclusive mark alone, as another descriptor on the same device may hold it;
// port_close is for a port that was claimed.
void port_abandon(int fd) { close(fd); }

// Compares the file behind each descriptor, so a symbolic link and its target count as one device.
// A failed fstat counts as different.
bool port_same_device(int fd, int other) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int port_make_raw(int fd) {
    termios t;
    if (tcgetattr(fd, &t) != 0) return failure();
    // Input must arrive byte for byte: ICRNL, for one, would turn a received 0x0D into 0x0A.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                        IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR);
    // CREAD turns the receiver on; CLOCAL ignores the carrier line, so a device that does not
    // raise it still works.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // With both at 0 a read returns at once with whatever is there, leaving all waiting to poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &t) == 0 ? 0 : failure();
}

int port_apply_settings(int fd, const PortSettings& settings) {
    termios t;
    if (tcgetattr(fd, &t) != 0) return failure();
    // The check works on a local copy, so refused settings never reach the device.
    if (!settings_to_termios(settings, t)) return -EINVAL;
    if (tcsetattr(fd, TCSANOW, &t) != 0) return failure();
    if (int err = set_line(fd, TIOCM_DTR, settings.dtr)) return err;
    if (settings.rts != SWITCH_HANDSHAKE)
        if (int err = set_line(fd, TIOCM_RTS, settings.rts)) return err;
    return 0;
}

// Reads before waiting, so bytes already there cost neither a poll nor a console flush. A wait_ms
// of 0 never waits, and a negative one waits without limit.
ptrdiff_t port_read(int fd, uint8_t* buffer, size_t size, int wait_ms) {
    ptrdiff_t n = read_now(fd, buffer, size);
    if (n != 0 || wait_ms == 0) return n;
    int ready = wait_for(fd, POLLIN, wait_ms);
    // A break returns 0 just as a timeout does, so the caller has to look at its break flag.
    if (ready <= 0) return ready == -EINTR ? 0 : ready;
    n = read_now(fd, buffer, size);
    // Ready with nothing to read: the other end has gone.
    return n == 0 ? -EIO : n;
}

// May take less than size, or 0 when the device's queue is full. If 60 of 100 bytes are taken, the
// caller offers the other 40 again, after port_wait_writable if need be.
ptrdiff_t port_write(int fd, const uint8_t* bytes, size_t size) {
    for (;;) {
        ssize_t n = write(fd, bytes, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : failure();
    }
}

int port_wait_writable(int fd, int wait_ms) {
    int ready = wait_for(fd, POLLOUT, wait_ms);
    // Ready, timed out and interrupted all give 0; the next port_write shows whether there is
    // room.
    return ready < 0 && ready != -EINTR ? ready : 0;
}

int64_t port_bytes_waiting(int fd) {
    int count = 0;
    if (ioctl(fd, TIOCINQ, &count) != 0) return failure();
    return count;
}

void port_close(int fd) {
    // Has to precede the close, while the descriptor still reaches the device.
    ioctl(fd, TIOCNXCL);
    close(fd);
}
