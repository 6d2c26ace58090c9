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
// never both.  A slot is free when neither is set.
using PortHandle = int;
constexpr PortHandle NO_PORT = -1;
// The direction of a stream's last transfer: C streams need a positioning
// call between reading and writing, which the primitives supply when the
// direction changes; a seek leaves either direction open.
enum FileTransfer : int8_t { NO_TRANSFER = 0, READING = 1, WRITING = 2 };
struct FileSlot {
    std::FILE* stream;
    PortHandle port;
    FileTransfer last_transfer;
};
extern FileSlot FileTable[MAX_FILES];

// The value EOF( gives: -1 at the end of a file, else 0; 1 for a serial port
// with no byte waiting; always 0 for the console.  file_at_eof is this != 0.
int file_eof_value(int n);

// Serial ports, carried out by their own module: OPEN hands over a name that
// begins with COM together with the file-number text, and the primitives hand
// over every access to a slot that holds a port.
void serial_open(const char* name, uint8_t* number_text);
int serial_read_char(PortHandle port);
void serial_write_char(uint8_t c, PortHandle port);
int serial_at_eof(PortHandle port);  // 1 when no byte waits, else 0
int64_t serial_bytes_waiting(PortHandle port);

// Handlers of the file table's commands and functions.
void cmd_open(); void cmd_close(); void cmd_seek(); void fn_input_s(); void fn_eof(); void fn_loc();
void fn_lof();
