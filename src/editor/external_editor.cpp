// WEDIT: the program goes to an external editor as a text file, and comes
// back through the program loader when the editor ends.  The program is not
// run.
//
// The editor is started directly, never through a shell: its command is cut
// into words here and the file name is handed over as one more word, so no
// character of a file name (quote marks, spaces, ";") can change what runs.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "editor/editor.h"
#include "io/filesystem.h"
#include "platform/platform.h"

namespace {

// The value of the first of the environment variables that is set and not
// empty, else `fallback`.
const char* first_setting(const char* const* names, const char* fallback) {
    for (; *names; ++names) {
        const char* value = std::getenv(*names);
        if (value && *value) return value;
    }
    return fallback;
}

const char* editor_command() {
    static const char* const names[] = {"ZVEDITOR", "VISUAL", "EDITOR", nullptr};
    return first_setting(names, "vi");
}

constexpr int MAX_EDITOR_WORDS = 32;

// Cuts `command` into words at spaces and tabs; a double-quoted stretch
// belongs to its word whole, without the quote marks ("C:/My Editor/ed" -w).
// Returns the number of words; their text lives in `storage`.
int split_command_words(const char* command, char* storage, size_t storage_size, const char** words) {
    int count = 0;
    size_t at = 0;
    const char* p = command;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == 0 || count == MAX_EDITOR_WORDS - 2 || at + 1 >= storage_size) break;
        words[count++] = storage + at;
        bool quoted = false;
        for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"') quoted = !quoted;
            else if (at + 1 < storage_size) storage[at++] = *p;
        }
        storage[at++] = 0;
    }
    return count;
}

// Runs the editor on `file` and waits for it to end; returns its exit status
// as platform_run_program does.
int run_editor(const char* file) {
    static char storage[1024];
    const char* argv[MAX_EDITOR_WORDS];
    int n = split_command_words(editor_command(), storage, sizeof storage, argv);
    if (n == 0) argv[n++] = "vi";
    // Editors read a word beginning with "-" as an option and one beginning
    // with "+" as a command to carry out (vi runs "+:!..." through a shell);
    // "./" in front keeps such a name a plain file name.
    static char guarded[MAX_FILE_NAME + 2];
    if (file[0] == '-' || file[0] == '+') {
        std::snprintf(guarded, sizeof guarded, "./%s", file);
        file = guarded;
    }
    argv[n++] = file;
    argv[n] = nullptr;
    return platform_run_program(argv);
}

const char* temporary_directory() {
    static const char* const names[] = {"TEMP", "TMPDIR", nullptr};
    return first_setting(names, "/tmp");
}

constexpr char TEMPORARY_SUFFIX[] = ".tmp";

// Creates a temporary file that did not exist before and writes the program
// to it, every line listed, lines separated by CR LF, none after the last:
// the form the full-screen editor saves in.  `path` receives its name.
void write_temporary_file(char (&path)[MAX_FILE_NAME]) {
    const char* dir = temporary_directory();
    size_t dir_length = std::strlen(dir);
    const char* separator = dir_length > 0 && dir[dir_length - 1] == '/' ? "" : "/";
    // The loader keeps names a little shorter than MAX_FILE_NAME.
    int n = std::snprintf(path, sizeof path, "%s%sZorvan-XXXXXX%s", dir, separator, TEMPORARY_SUFFIX);
    if (n < 0 || static_cast<size_t>(n) + 5 > sizeof path) signal_error("Cannot write to $", path);

    // A failed mkstemps leaves some tried name in `path`; the message shows
    // the pattern, which says where the file was to be.
    char pattern[MAX_FILE_NAME];
    std::memcpy(pattern, path, static_cast<size_t>(n) + 1);
    errno = 0;
    int fd = mkstemps(path, static_cast<int>(sizeof TEMPORARY_SUFFIX - 1));
    if (fd < 0) {
        errno = 0;
        signal_error("Cannot write to $", pattern);
    }
    close(fd);
    // The name is ours now; the program goes into it by the one writer of
    // program files, and a failure takes the name back.
    try {
        write_program_file(path, false);
    } catch (...) {
        std::remove(path);
        throw;
    }
}

// The editor gets the name as shown while it still leads to the program's
// file, and the full path once a CHDIR has made it lead elsewhere.
const char* program_file_for_editor() {
    static char resolved[PATH_MAX];
    bool same = realpath(ProgramFileName, resolved) && std::strcmp(resolved, ProgramFilePath) == 0;
    errno = 0;
    return same ? ProgramFileName : ProgramFilePath;
}

}  // namespace

void cmd_wedit() {
    if (running.line) signal_error("Invalid in a program");
    static char file[MAX_FILE_PATH];
    char shown[MAX_FILE_NAME];
    std::memcpy(shown, ProgramFileName, sizeof shown);
    bool temporary = ProgramFileName[0] == 0;
    if (temporary) {
        char path[MAX_FILE_NAME];
        write_temporary_file(path);
        std::memcpy(file, path, sizeof path);
    } else {
        std::snprintf(file, sizeof file, "%s", program_file_for_editor());
    }
    int status = run_editor(file);
    if (status != 0) {
        // Nothing is taken back, so a temporary file would only be litter.
        if (temporary) std::remove(file);
        if (status == COMMAND_NOT_AVAILABLE) not_built_yet();
        signal_error("Editor could not be run");
    }
    // A failed load leaves the temporary file behind, and it is then the
    // program's file name: the user's edits are not lost, and the next
    // WEDIT opens the same file again.
    load_program(file);
    if (temporary) {
        ProgramFileName[0] = 0;
        ProgramFilePath[0] = 0;
        show_program_title();
        std::remove(file);
    } else {
        // Loaded by its full path, the program keeps the name it is shown by.
        std::memcpy(ProgramFileName, shown, sizeof shown);
        show_program_title();
    }
}
