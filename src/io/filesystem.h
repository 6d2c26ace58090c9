// The file system as the program sees it: program files and the commands that
// work on files and directories.
#pragma once
#include <cstddef>

// Loads a program file (".bas" added to a name without a dot) into the
// program store, then makes the full reset; errors unwind and leave the
// program and the run-time state as they were.
void load_program(const char* name);

// Appends ".bas" to a name that has no "." anywhere; `size` is the buffer's.
void add_default_extension(char* name, size_t size);
// Writes the stored program as text, every line ended by CR LF except the
// last when `end_last_line` is false.  Raises "Cannot write to $".
void write_program_file(const char* name, bool end_last_line);

// Handlers: program files and the file-system commands.
void cmd_chdir(); void cmd_copy(); void cmd_files(); void cmd_kill(); void cmd_load();
void cmd_mkdir(); void cmd_name(); void cmd_rmdir(); void cmd_save(); void fn_cwd_s();
