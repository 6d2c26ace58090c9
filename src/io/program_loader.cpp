// The program loader: a program file read line by line into the program
// store, replacing the program and, with it, the run-time state.
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/program.h"
#include "core/tokens.h"
#include "io/files.h"
#include "io/filesystem.h"

namespace {

bool next_file_line(void* context, uint8_t* buffer) {
    int n = *static_cast<int*>(context);
    if (file_at_eof(n)) return false;
    read_program_file_line(n, buffer, MAX_PROGRAM_FILE_LINE);
    return true;
}

// Reads the whole file into the program store, which keeps the old program
// unless every line arrives; the file is closed however that ends.
void read_program_file(const char* name) {
    int n = find_free_file_number();
    file_open(name, "rb", n);
    loading_file_name = name;
    try {
        replace_program(ProgramLineSource{next_file_line, &n});
    } catch (...) {
        loading_file_name = nullptr;
        file_close(n);
        throw;
    }
    loading_file_name = nullptr;
    file_close(n);
}

}  // namespace

void load_program(const char* requested) {
    // Room for a full path: WEDIT loads the program's file by it.
    static char name[MAX_FILE_PATH];
    size_t len = std::strlen(requested);
    if (len + 5 > sizeof name) len = sizeof name - 5;
    std::memcpy(name, requested, len);
    name[len] = 0;
    add_default_extension(name, sizeof name);

    // A load that fails (no such file, a line too long, memory full) leaves
    // the program, its name and the run-time state as they were.  Once the
    // file has replaced the program it replaces with it the statement that
    // asked for the load: neither its line nor the position after it may be
    // reported, resumed by CONTINUE or run on.
    bool asked_by_program = running.next >= ProgramMemory && running.next < ProgramMemory + PROGRAM_MEMORY_SIZE;
    read_program_file(name);
    full_reset();
    if (asked_by_program) {
        go_to(nullptr);
        set_running_line(nullptr);
    }
    remember_program_file(name);
    show_program_title();
    // A program that loaded another stops here unless its caller starts the
    // new one (RUN, LOAD with R).
    if (asked_by_program) go_to(program_end());
}
