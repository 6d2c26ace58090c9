// The program loader: a program file read line by line into the program
// store, replacing the program and, with it, the run-time state.
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/program.h"
#include "io/files.h"
#include "io/filesystem.h"

namespace {

// The file number a load is reading; 0 when none.  A load stopped by an
// error or a break leaves its file open, and the prompt closes it.
int loading_file;

bool next_file_line(void* context, uint8_t* buffer) {
    int n = *static_cast<int*>(context);
    if (file_at_eof(n)) return false;
    read_line(n, buffer);
    return true;
}

}  // namespace

void load_program(const char* requested) {
    char name[MAX_FILE_NAME];
    size_t len = std::strlen(requested);
    if (len + 5 > sizeof name) len = sizeof name - 5;
    std::memcpy(name, requested, len);
    name[len] = 0;
    add_default_extension(name, sizeof name);

    int n = find_free_file_number();
    file_open(name, "rb", n);
    file_close(n);
    // From here on the file replaces the program, and with it the statement
    // that asked for the load: neither its line nor the position after it may
    // be reported, resumed by CONTINUE or run on.
    bool asked_by_program = next_statement >= ProgramMemory && next_statement < ProgramMemory + PROGRAM_MEMORY_SIZE;
    full_reset();
    if (asked_by_program) {
        next_statement = nullptr;
        current_line = nullptr;
    }

    n = find_free_file_number();
    file_open(name, "rb", n);
    loading_file = n;
    std::strcpy(ProgramFileName, name);
    replace_program(ProgramLineSource{next_file_line, &n});
    loading_file = 0;
    file_close(n);
    show_program_title();
    // A program that loaded another stops here unless its caller starts the
    // new one (RUN, LOAD with R).
    if (asked_by_program) next_statement = program_end();
}

void close_interrupted_load() {
    int n = loading_file;
    if (!n) return;
    loading_file = 0;
    file_close(n);
}
