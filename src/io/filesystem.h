// The file system as the program sees it: program files and the commands that
// work on files and directories.
#pragma once
#include <cstddef>

// Appends ".bas" to a name that has no "." anywhere; `size` is the buffer's.
void add_default_extension(char* name, size_t size);
// Writes the stored program as text, every line ended by CR LF except the
// last when `end_last_line` is false.  Raises "Cannot write to $".
void write_program_file(const char* name, bool end_last_line);
