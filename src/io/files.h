// The file table: file numbers 1 to 10 for data files and serial ports, with 0
// standing for the console wherever a source or destination may be one.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int MAX_FILES = 10;

int file_read_char(int n);
void file_write_char(int n, uint8_t c);
bool file_at_eof(int n);
// Writes a counted string to a file number (0 is the console).
void put_counted_string(const uint8_t* s, int file_number);
// Sends what a device holds back for one statement's output (a serial port
// collects the bytes of one PRINT # and writes them in one go); nothing to
// do for the console and disk files.
void file_flush(int n);
void close_all_files();

// Opens a disk file on slot n with a C open mode ("rb", "wb", "ab") or
// FILE_MODE_RANDOM ("rb+", else "wb+", positioned at the end); raises the
// C library's error on failure, leaving the slot free.
constexpr const char* FILE_MODE_RANDOM = "random";
void file_open(const char* name, const char* mode, int n);
void file_close(int n);
// Closes slot n if it is open, reporting nothing: for the clean-up of a
// command that is already failing.
void file_close_quietly(int n);
// Lowest free file number; "Too many files open" when none.
int find_free_file_number();

// The I/O error rule: callers clear errno before a library call; afterwards
// check_io_error reads errno, clears it, and for a known error number raises
// the library's text with ZV.Errno set to the number.  Returns 0 otherwise.
int check_io_error();
[[noreturn]] void raise_io_error(int err);

// One file number's slot: a disk file's stream or a serial port's descriptor,
// never both, and the kind of device that works it.  A slot is free when it
// has no kind.
using PortHandle = int;
constexpr PortHandle NO_PORT = -1;
// The direction of a stream's last transfer: C streams need a positioning
// call between reading and writing, which the primitives supply when the
// direction changes; a seek leaves either direction open.
enum FileTransfer : int8_t { NO_TRANSFER = 0, READING = 1, WRITING = 2 };
struct DeviceKind;
struct FileSlot {
    const DeviceKind* kind;
    std::FILE* stream;
    PortHandle port;
    FileTransfer last_transfer;
};
extern FileSlot FileTable[MAX_FILES];

// What each kind of device does for the primitives and the file commands:
// the console (number 0), a disk file's stream and a serial port are three
// rows of this one interface, so no primitive asks which one it has.
struct DeviceKind {
    int (*read_char)(FileSlot&);            // 0..255
    void (*write_char)(FileSlot&, uint8_t);
    int (*eof_value)(FileSlot&);            // what EOF( gives
    // INPUT$: up to `wanted` bytes into `into`, as many as the device has.
    int (*read_bytes)(FileSlot&, uint8_t* into, int wanted);
    void (*flush)(FileSlot&);
    int64_t (*position)(FileSlot&);         // LOC(
    int64_t (*length)(FileSlot&);           // LOF(
    void (*seek)(FileSlot&, int64_t position);  // none: SEEK says not open
    void (*close)(FileSlot&);               // CLOSE: may report an error
    void (*discard)(FileSlot&);             // close_all_files: never raises
};
extern const DeviceKind CONSOLE_DEVICE;
extern const DeviceKind STREAM_DEVICE;
extern const DeviceKind SERIAL_DEVICE;

bool slot_in_use(const FileSlot& slot);
void free_slot(FileSlot& slot);
// The slot of a file number 1..10, else "Invalid file number".
FileSlot& numbered_slot(int n);
// The interface a slot's device offers; a free slot's answers every
// request with "File number is not open".
const DeviceKind& device_of(const FileSlot& slot);
// For device rows that have no such operation.
[[noreturn]] void file_not_open();
// The common INPUT$ loop: a byte at a time while the end is not reached.
int read_bytes_until_eof(FileSlot& slot, uint8_t* into, int wanted);

// The value EOF( gives: -1 at the end of a file, else 0; 1 for a serial port
// with no byte waiting; always 0 for the console.  file_at_eof is this != 0.
int file_eof_value(int n);
// INPUT$(wanted, n): up to `wanted` bytes into `into`; returns the count.
int file_read_bytes(int n, uint8_t* into, int wanted);

// Handlers of the file table's commands and functions.
void cmd_open(); void cmd_close(); void cmd_seek(); void fn_input_s(); void fn_eof(); void fn_loc();
void fn_lof();
