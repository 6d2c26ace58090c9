// A browser has no serial devices: opening one is not available, and so no
// port is ever open for the other calls to meet.
#include <cerrno>

#include "platform/serial_device.h"

int port_open(const char*) { return PORT_NOT_AVAILABLE; }
int port_claim(int) { return -EBADF; }
void port_abandon(int) {}
bool port_same_device(int, int) { return false; }
int port_make_raw(int) { return -EBADF; }
int port_apply_settings(int, const PortSettings&) { return -EBADF; }
ptrdiff_t port_read(int, uint8_t*, size_t, int) { return -EBADF; }
ptrdiff_t port_write(int, const uint8_t*, size_t) { return -EBADF; }
int port_wait_writable(int, int) { return -EBADF; }
int64_t port_bytes_waiting(int) { return 0; }
void port_close(int) {}
