// The file table and the three per-file primitives every reader and writer
// of a file number goes through, plus the rule that turns a failed C library
// call into a BASIC error.  Each slot names its device's interface (console,
// disk file, serial port); the primitives only find the slot and hand over.
//
// errno is read only after a call that reports failure: the C library may
// leave a stale number behind after a call that worked (glibc does when it
// probes a character device for a terminal), and such a number must not turn
// a successful transfer into an error.
#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "core/errors.h"
#include "io/files.h"

namespace {

#define FREE_SLOT {nullptr, nullptr, NO_PORT, NO_TRANSFER}

// The console as file number 0: keyboard in, screen out, never at its end.
int console_read(FileSlot&) { return console_read_key(); }
void console_write(FileSlot&, uint8_t c) { console_put_char(c); }
int console_eof(FileSlot&) { return 0; }
void nothing_to_flush(FileSlot&) {}

int64_t not_open_position(FileSlot&) { file_not_open(); }
void not_open_close(FileSlot&) { file_not_open(); }

// What a free slot answers.
int closed_read(FileSlot&) { file_not_open(); }
void closed_write(FileSlot&, uint8_t) { file_not_open(); }
int closed_read_bytes(FileSlot&, uint8_t*, int) { file_not_open(); }
void closed_discard(FileSlot&) {}

const DeviceKind CLOSED_DEVICE = {
    closed_read,        closed_write,       closed_read,   closed_read_bytes, nothing_to_flush,
    not_open_position,  not_open_position,  nullptr, not_open_close,    closed_discard,
};

FileSlot console_slot = {&CONSOLE_DEVICE, nullptr, NO_PORT, NO_TRANSFER};

// The slot of a primitive's file number, 0..10, 0 being the console.
FileSlot& primitive_slot(int n) {
    if (n == 0) return console_slot;
    return numbered_slot(n);
}

bool has_error_text(int err) {
#ifdef __GLIBC__
    return err >= 1 && strerrordesc_np(err) != nullptr;
#else
    return err >= 1 && err < 134;
#endif
}

}  // namespace

// LOC, LOF, SEEK and CLOSE cannot reach the console: number 0 is refused
// before its slot is ever asked.
const DeviceKind CONSOLE_DEVICE = {
    console_read,      console_write,     console_eof,   read_bytes_until_eof, nothing_to_flush,
    not_open_position, not_open_position, nullptr, not_open_close,       closed_discard,
};

FileSlot FileTable[MAX_FILES] = {FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT,
                                 FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT};

bool slot_in_use(const FileSlot& slot) { return slot.kind != nullptr; }

void free_slot(FileSlot& slot) { slot = FREE_SLOT; }

FileSlot& numbered_slot(int n) {
    if (n < 1 || n > MAX_FILES) signal_error("Invalid file number");
    return FileTable[n - 1];
}

const DeviceKind& device_of(const FileSlot& slot) { return slot.kind ? *slot.kind : CLOSED_DEVICE; }

void file_not_open() { signal_error("File number is not open"); }

int read_bytes_until_eof(FileSlot& slot, uint8_t* into, int wanted) {
    const DeviceKind& device = device_of(slot);
    int count = 0;
    while (count < wanted && device.eof_value(slot) == 0) into[count++] = static_cast<uint8_t>(device.read_char(slot));
    return count;
}

int check_io_error() {
    int err = errno;
    errno = 0;
    if (has_error_text(err)) raise_io_error(err);
    return err;
}

void raise_io_error(int err) {
    signal_library_error(err, std::strerror(err));
}

void file_close(int n) {
    FileSlot& slot = numbered_slot(n);
    device_of(slot).close(slot);
}

void file_close_quietly(int n) {
    if (n < 1 || n > MAX_FILES) return;
    FileSlot& slot = FileTable[n - 1];
    if (slot_in_use(slot)) device_of(slot).discard(slot);
    free_slot(slot);
    errno = 0;
}

void close_all_files() {
    for (FileSlot& slot : FileTable) {
        if (slot_in_use(slot)) device_of(slot).discard(slot);
        free_slot(slot);
    }
    errno = 0;
}

int find_free_file_number() {
    for (int n = 1; n <= MAX_FILES; ++n)
        if (!slot_in_use(FileTable[n - 1])) return n;
    signal_error("Too many files open");
}

int file_read_char(int n) {
    FileSlot& slot = primitive_slot(n);
    return device_of(slot).read_char(slot);
}

void file_write_char(int n, uint8_t c) {
    FileSlot& slot = primitive_slot(n);
    device_of(slot).write_char(slot, c);
}

int file_eof_value(int n) {
    FileSlot& slot = primitive_slot(n);
    return device_of(slot).eof_value(slot);
}

bool file_at_eof(int n) { return file_eof_value(n) != 0; }

int file_read_bytes(int n, uint8_t* into, int wanted) {
    FileSlot& slot = primitive_slot(n);
    return device_of(slot).read_bytes(slot, into, wanted);
}

void file_flush(int n) {
    FileSlot& slot = primitive_slot(n);
    device_of(slot).flush(slot);
}

void put_counted_string(const uint8_t* s, int file_number) {
    for (int i = 1; i <= s[0]; ++i) file_write_char(file_number, s[i]);
}
