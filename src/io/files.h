// The file table: file numbers 1 to 10 for data files and serial ports, with 0
// standing for the console wherever a source or destination may be one.
#pragma once
#include <cstdint>

constexpr int MAX_FILES = 10;

int file_read_char(int n);
void file_write_char(int n, uint8_t c);
bool file_at_eof(int n);
void close_all_files();

// Opens a disk file on slot n with a C open mode ("rb", "wb", "ab") or
// FILE_MODE_RANDOM ("rb+", else "wb+", positioned at the end); raises the
// C library's error on failure, leaving the slot free.
constexpr const char* FILE_MODE_RANDOM = "random";
void file_open(const char* name, const char* mode, int n);
void file_close(int n);
// Lowest free file number; "Too many files open" when none.
int find_free_file_number();

// The I/O error rule: callers clear errno before a library call; afterwards
// check_io_error reads errno, clears it, and for a known error number raises
// the library's text with ZV.Errno set to the number.  Returns 0 otherwise.
int check_io_error();
[[noreturn]] void raise_io_error(int err);
