// Serial ports as a device of the file table.  Each port keeps its own byte
// read ahead by EOF (a read on another port never sees it, CLOSE drops it)
// and collects the bytes of one PRINT # to write them together.  A write
// the port cannot take at once waits for it; every wait is a poll that a
// Ctrl-C ends.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "io/serial.h"

namespace {

constexpr int MAX_PORT_NAME = 15;
// One read attempt waits this long for a byte before it reports none.
constexpr int READ_ATTEMPT_MS = 2;
// A wait for a byte or for room wakes this often to look at the break flag,
// in case the break came without the signal that ends the wait at once.
constexpr int BREAK_CHECK_MS = 250;
constexpr int OUTPUT_BUFFER_SIZE = 4096;

struct PortState {
    int16_t lookahead;  // -1 when empty
    uint16_t pending;   // bytes in `output` not yet written
    uint8_t output[OUTPUT_BUFFER_SIZE];
};
PortState ports[MAX_FILES];

PortState& state_of(FileSlot& slot) { return ports[&slot - FileTable]; }

// Every failure here: the message with the C library's text for the error
// in place of "$".
[[noreturn]] void raise_system_error(const char* message, int err) { signal_error(message, std::strerror(err)); }

void forget(PortState& port) {
    port.lookahead = -1;
    port.pending = 0;
}

// Writes every collected byte, waiting while the port has no room.  What
// is not written is dropped when the write fails or a break stops it, and
// the failure is reported.
void send_pending(FileSlot& slot) {
    PortState& port = state_of(slot);
    int sent = 0;
    while (sent < port.pending) {
        ptrdiff_t n = port_write(slot.port, port.output + sent, port.pending - sent);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        int err = n < 0 ? static_cast<int>(-n) : -port_wait_writable(slot.port, BREAK_CHECK_MS);
        if (err != 0 || break_requested) port.pending = 0;
        if (err != 0) raise_system_error("Writing to port: $", err);
        check_break();
    }
    port.pending = 0;
}

int port_eof(FileSlot& slot) {
    PortState& port = state_of(slot);
    if (port.lookahead >= 0) return 0;
    if (port.pending) send_pending(slot);
    uint8_t byte;
    ptrdiff_t n = port_read(slot.port, &byte, 1, READ_ATTEMPT_MS);
    if (n < 0) raise_system_error("Reading port: $", static_cast<int>(-n));
    if (n == 0) return 1;
    port.lookahead = byte;
    return 0;
}

// Waits for a byte as long as it takes, or until Ctrl-C.
int port_read_char(FileSlot& slot) {
    PortState& port = state_of(slot);
    if (port.lookahead < 0) {
        if (port.pending) send_pending(slot);
        for (;;) {
            uint8_t byte;
            ptrdiff_t n = port_read(slot.port, &byte, 1, BREAK_CHECK_MS);
            if (n < 0) raise_system_error("Reading port: $", static_cast<int>(-n));
            check_break();
            if (n == 1) return byte;
        }
    }
    int byte = port.lookahead;
    port.lookahead = -1;
    return byte;
}

// INPUT$: the byte read ahead, then what has arrived, each attempt waiting
// no longer than a single read attempt does.
int port_read_bytes(FileSlot& slot, uint8_t* into, int wanted) {
    PortState& port = state_of(slot);
    if (port.pending) send_pending(slot);
    int count = 0;
    if (port.lookahead >= 0) {
        into[count++] = static_cast<uint8_t>(port.lookahead);
        port.lookahead = -1;
    }
    while (count < wanted) {
        ptrdiff_t n = port_read(slot.port, into + count, static_cast<size_t>(wanted - count), READ_ATTEMPT_MS);
        if (n < 0) raise_system_error("Reading port: $", static_cast<int>(-n));
        if (n == 0) break;
        count += static_cast<int>(n);
    }
    return count;
}

void port_write_char(FileSlot& slot, uint8_t c) {
    PortState& port = state_of(slot);
    port.output[port.pending++] = c;
    if (port.pending == OUTPUT_BUFFER_SIZE) send_pending(slot);
}

// LOC: the driver's count; the byte read ahead is no longer the driver's.
int64_t port_position(FileSlot& slot) {
    int64_t waiting = port_bytes_waiting(slot.port);
    if (waiting < 0) raise_system_error("Accessing port: $", static_cast<int>(-waiting));
    return waiting;
}

int64_t port_length(FileSlot&) { return 0; }

// Closing never fails: what is left of an interrupted PRINT # goes if the
// port takes it at once, and the exclusive claim is given up first so the
// port can be opened again while the other end stays open.
void port_discard(FileSlot& slot) {
    PortState& port = state_of(slot);
    if (port.pending) port_write(slot.port, port.output, port.pending);
    port_close(slot.port);
    forget(port);
    free_slot(slot);
}

// The device of a port name: ZV<name> when set, else /dev/ttyS(n-1) for
// COMn.  Empty when there is none.
void device_path(const char* port_name, char* path, size_t size) {
    char variable[3 + MAX_PORT_NAME] = "ZV";
    std::strcat(variable, port_name);
    if (const char* named = std::getenv(variable)) {
        std::snprintf(path, size, "%s", named);
        return;
    }
    path[0] = 0;
    const char* digits = port_name + 3;
    if (std::strncmp(port_name, "COM", 3) != 0 || *digits < '1' || *digits > '9') return;
    long number = 0;
    for (const char* d = digits; *d; ++d) {
        if (*d < '0' || *d > '9' || number > 100000000) return;
        number = number * 10 + (*d - '0');
    }
    std::snprintf(path, size, "/dev/ttyS%ld", number - 1);
}

// Root is not bound by the exclusive claim, so a second OPEN of a device
// this interpreter already holds is refused here.
bool already_held(int fd) {
    for (const FileSlot& other : FileTable)
        if (other.kind == &SERIAL_DEVICE && port_same_device(fd, other.port)) return true;
    return false;
}

int open_device(const char* port_name) {
    char path[4096];
    device_path(port_name, path, sizeof path);
    if (path[0] == 0) raise_system_error("Cannot open port: $", ENOENT);
    int fd = port_open(path);
    if (fd == PORT_NOT_AVAILABLE) not_built_yet();
    if (fd < 0) raise_system_error("Cannot open port: $", -fd);
    int err = already_held(fd) ? EBUSY : -port_claim(fd);
    if (err != 0) {
        port_abandon(fd);
        raise_system_error("Cannot open port: $", err);
    }
    return fd;
}

}  // namespace

const DeviceKind SERIAL_DEVICE = {
    port_read_char, port_write_char, port_eof,     port_read_bytes, send_pending,
    port_position,  port_length,     nullptr,      port_discard,    port_discard,
};

void serial_open(const char* name, Span number) {
    if (number.first() == '#') ++number.start;
    FileSlot& slot = numbered_slot(get_integer_in_range(number, 1, MAX_FILES));
    if (slot_in_use(slot)) signal_error("File number is already open");

    char port_name[MAX_PORT_NAME + 1];
    int length = 0;
    const char* p = name;
    for (; *p && *p != ' ' && *p != ':'; ++p) {
        if (length == MAX_PORT_NAME) raise_system_error("Cannot open port: $", ENAMETOOLONG);
        char c = *p;
        port_name[length++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    port_name[length] = 0;
    if (*p == ':') ++p;
    while (*p == ' ') ++p;
    const char* settings_text = p;

    int fd = open_device(port_name);
    slot = FileSlot{&SERIAL_DEVICE, nullptr, fd, NO_TRANSFER};
    forget(state_of(slot));

    // From here on a failure leaves the port open until CLOSE.
    if (int err = port_make_raw(fd)) raise_system_error("Cannot configure port: $", -err);
    if (*settings_text == 0) return;
    PortSettings settings;
    if (!parse_port_settings(settings_text, &settings)) raise_system_error("Cannot configure port: $", EINVAL);
    if (int err = port_apply_settings(fd, settings)) raise_system_error("Cannot configure port: $", -err);
}
