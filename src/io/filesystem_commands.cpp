// LOAD, SAVE, FILES, the directory commands, KILL, NAME, COPY and CWD$.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "io/file_replacement.h"
#include "io/files.h"
#include "io/filesystem.h"
#include "memory/memory.h"
#include "platform/platform.h"

void add_default_extension(char* name, size_t size) {
    if (std::strchr(name, '.')) return;
    size_t len = std::strlen(name);
    if (len + 5 <= size) std::memcpy(name + len, ".bas", 5);
}

void cmd_load() {
    SpanList args;
    split_spans(args, running.arguments, 3, ",");
    bool run = args.count == 3 && (args.entry[2].first() == 'R' || args.entry[2].first() == 'r');
    if (!(args.count == 1 || run) || args.entry[0].first() == 0) signal_error("Syntax");
    if (!run && running.line) signal_error("Invalid in a program");
    load_program(get_zstring(args.entry[0]));
    if (!run) return;
    if (!program_is_empty()) {
        reset_run_state();
        index_routines(true);
    }
    start_program();
}

// Through a replacement file: a save that fails part way (a full disk)
// leaves the old file whole.
void write_program_file(const char* name, bool end_last_line) {
    static FileReplacement file;
    static char text[LISTING_TEXT_SIZE + 2];
    bool ok = replacement_begin(file, name);
    for (uint8_t* line = ProgramMemory; ok && *line == MARK_LINE_START;) {
        line = line_to_text(line, text);
        bool last = *line != MARK_LINE_START;
        if (!last || end_last_line) std::strcat(text, "\r\n");
        replacement_write(file, text, std::strlen(text));
    }
    ok = ok && replacement_commit(file);
    if (!ok) replacement_abandon(file);
    errno = 0;
    if (!ok) signal_error("Cannot write to $", name);
}

// SAVE without a name writes the program's own file, by its full path, so a
// CHDIR since the load does not send it somewhere else.
void cmd_save() {
    uint8_t* p = running.arguments;
    if ((*p == 0 || *p == '\'') && ProgramFilePath[0]) {
        write_program_file(ProgramFilePath, true);
        return;
    }
    char name[MAX_FILE_NAME];
    std::snprintf(name, sizeof name, "%s", get_zstring(p));
    if (name[0] == 0) signal_error("Invalid file name");
    add_default_extension(name, sizeof name);
    write_program_file(name, true);
    remember_program_file(name);
    show_program_title();
}

// FILES passes DIR, or DIR with the quoted pattern, to the command processor;
// ours carries DIR out itself, so the pattern never reaches a shell.
void cmd_files() {
    char command[300] = "DIR";
    uint8_t* p = running.arguments;
    if (*p != 0 && *p != '\'') std::snprintf(command, sizeof command, "DIR \"%s\"", get_zstring(p));
    platform_run_command(command);
}

static void path_command(int (*call)(const char*)) {
    const char* name = get_zstring(running.arguments);
    errno = 0;
    call(name);
    check_io_error();
}

static int make_directory(const char* name) { return mkdir(name, 0777); }
static int remove_directory(const char* name) { return rmdir(name); }
static int change_directory(const char* name) { return chdir(name); }
// KILL deletes files only.  The C library's remove() would also take away an
// empty directory, and then report the failed first attempt through errno.
static int remove_file(const char* name) { return unlink(name); }

void cmd_mkdir() { path_command(make_directory); }
void cmd_rmdir() { path_command(remove_directory); }
void cmd_chdir() { path_command(change_directory); }
void cmd_kill() { path_command(remove_file); }

// NAME old AS new and COPY source TO destination: exactly three entries.
static void two_names(uint8_t keyword, char* from, char* to) {
    SpanList args;
    const char delimiters[2] = {static_cast<char>(keyword), 0};
    split_spans(args, running.arguments, 3, delimiters);
    if (args.count != 3 || args.entry[0].empty() || args.entry[2].empty()) signal_error("Invalid syntax");
    std::snprintf(from, MAX_FILE_NAME, "%s", get_zstring(args.entry[0]));
    std::snprintf(to, MAX_FILE_NAME, "%s", get_zstring(args.entry[2]));
}

// NAME never replaces an existing file: renaming onto one fails with "File
// exists", as it does on the systems this dialect comes from, instead of
// silently destroying the other file's data.
static void rename_without_replacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) return;
#endif
    // A file system that cannot refuse by itself (or a C library without
    // renameat2, as in the browser): look first.
    struct stat st;
    errno = 0;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return;
    }
    errno = 0;
    std::rename(from, to);
}

void cmd_name() {
    char from[MAX_FILE_NAME], to[MAX_FILE_NAME];
    two_names(codes.as, from, to);
    errno = 0;
    rename_without_replacing(from, to);
    check_io_error();
}

// COPY moves the bytes in blocks and looks for a break after each one, so a
// copy from an endless device can be stopped.  Every way out closes both file
// numbers, and a destination that COPY itself created is removed again when
// the copy fails part way.
namespace {

constexpr size_t COPY_BLOCK_SIZE = 64 * 1024;

void copy_blocks(std::FILE* from, std::FILE* to) {
    static char block[COPY_BLOCK_SIZE];
    for (;;) {
        errno = 0;
        size_t n = std::fread(block, 1, sizeof block, from);
        if (n < sizeof block && std::ferror(from)) {
            check_io_error();
            raise_io_error(EIO);
        }
        errno = 0;
        if (n > 0 && std::fwrite(block, 1, n, to) != n) {
            check_io_error();
            raise_io_error(EIO);
        }
        errno = 0;
        if (n < sizeof block) return;
        check_break();
    }
}

// Source and destination are the same file when they share device and inode.
// Opening the destination for writing would empty the source before it is read.
bool names_same_file(std::FILE* source, const char* destination) {
    struct stat a, b;
    bool same = fstat(fileno(source), &a) == 0 && stat(destination, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino;
    errno = 0;
    return same;
}

bool file_exists(const char* name) {
    struct stat st;
    bool exists = lstat(name, &st) == 0;
    errno = 0;
    return exists;
}

}  // namespace

void cmd_copy() {
    char from[MAX_FILE_NAME], to[MAX_FILE_NAME];
    two_names(codes.to, from, to);
    int source = find_free_file_number();
    file_open(from, "rb", source);
    int destination = 0;
    bool created = false;
    try {
        if (names_same_file(FileTable[source - 1].stream, to)) signal_error("Cannot copy a file onto itself");
        bool existed = file_exists(to);
        destination = find_free_file_number();
        file_open(to, "wb", destination);
        created = !existed;
        copy_blocks(FileTable[source - 1].stream, FileTable[destination - 1].stream);
        int n = destination;
        destination = 0;
        file_close(n);  // a write held back in the buffer fails here
    } catch (...) {
        file_close_quietly(source);
        file_close_quietly(destination);
        if (created) unlink(to);
        errno = 0;
        throw;
    }
    file_close(source);
}

void fn_cwd_s() {
    uint8_t* s = alloc_temp_string();
    errno = 0;
    if (!getcwd(reinterpret_cast<char*>(s), 256) && errno == 0) errno = ERANGE;
    check_io_error();
    to_counted_string(s);
    return_string(s);
}
