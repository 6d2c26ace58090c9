// The file table: file numbers 1 to 10 for data files and serial ports, with 0
// standing for the console wherever a source or destination may be one.
#pragma once
#include <cstdint>

constexpr int MAX_FILES = 10;

int file_read_char(int n);
void file_write_char(int n, uint8_t c);
bool file_at_eof(int n);
void close_all_files();
