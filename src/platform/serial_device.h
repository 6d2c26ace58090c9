// Serial devices: a terminal device opened as a port, its line settings, and
// byte transfers that wait with poll, never by spinning.  Every call returns
// a negative errno on failure, so the caller chooses the message.
#pragma once
#include <cstddef>
#include <cstdint>

// A setting a settings text may leave alone, switch off or on, or hand to
// the hardware handshake.
enum PortSwitch : int8_t { SWITCH_KEEP = 0, SWITCH_OFF, SWITCH_ON, SWITCH_HANDSHAKE };

// What a settings text asks for; every field left at zero keeps the port's
// own value.
struct PortSettings {
    int32_t baud;        // bits per second
    char parity;         // 'N', 'E', 'O', 'M' or 'S'
    int8_t data_bits;    // 5 to 8
    int8_t stop_halves;  // stop bits times two: 2, 3 or 4
    PortSwitch xon;      // XON/XOFF in both directions
    PortSwitch cts_flow;  // output held while CTS is off
    PortSwitch dsr_flow;  // output held while DSR is off
    PortSwitch dsr_sense; // input ignored while DSR is off
    PortSwitch dtr;       // the DTR line, or DTR handshake
    PortSwitch rts;       // the RTS line, or RTS/CTS handshake
    PortSwitch timeouts;  // read by the parser; the port's time-outs are fixed
};

// Opens a terminal device for reading and writing, never as the controlling
// terminal.  Returns the descriptor, or PORT_NOT_AVAILABLE where the host has
// no serial devices at all (the browser).
constexpr int PORT_NOT_AVAILABLE = -0x10000;
int port_open(const char* path);
// Claims an open device exclusively (TIOCEXCL): no further open succeeds
// until port_close gives the claim up.
int port_claim(int fd);
// Closes a descriptor that never made its claim.
void port_abandon(int fd);
// True when both descriptors are the same device (device and inode).
bool port_same_device(int fd, int other);
// Raw mode: no echo, no line editing, no translation of bytes, 8 bits and
// no parity, reads that never block; speed, stop bits and the hardware
// handshake stay as they were.
int port_make_raw(int fd);
// The settings written into a termios record (only the fields they name);
// false for what it cannot carry.  port_apply_settings uses it.
struct termios;
bool settings_to_termios(const PortSettings& settings, termios& t);
// Applies the settings; 0 or a negative errno (EINVAL for a value the port
// cannot take: 1.5 stop bits, DSR flow, DTR handshake, an unknown speed).
int port_apply_settings(int fd, const PortSettings& settings);
// Up to `size` bytes that can be read now, waiting at most `wait_ms` (-1:
// until a byte comes) for the first one.  A break signal ends the wait
// early.  0 when nothing came, -EIO once the other end has hung up.
ptrdiff_t port_read(int fd, uint8_t* buffer, size_t size, int wait_ms);
// Writes what the device takes now; 0 when it takes nothing.
ptrdiff_t port_write(int fd, const uint8_t* bytes, size_t size);
// Waits until the device can take a byte, at most `wait_ms`; a break signal
// ends the wait early.  0, or a negative errno.
int port_wait_writable(int fd, int wait_ms);
// The driver's count of bytes received and not yet read (TIOCINQ).
int64_t port_bytes_waiting(int fd);
// Gives up the exclusive claim (TIOCNXCL) and closes the descriptor.
void port_close(int fd);
