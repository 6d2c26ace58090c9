// The recovery file: SIGTERM or a hang-up while the editor holds unsaved
// changes writes the text beside the program before the process ends.  It
// runs inside the signal handler, so only open, write and close are used,
// and the name is made when EDIT begins.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/program.h"
#include "editor/edit_internal.h"
#include "platform/platform.h"

namespace {

constexpr char RESCUE_SUFFIX[] = ".rescue";
constexpr char UNNAMED_RESCUE[] = "ZVRESCUE.bas";
char rescue_name[MAX_FILE_PATH + sizeof RESCUE_SUFFIX];

void say(const char* s) {
    ssize_t ignored = write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

// The text with CR LF between lines, as the editor saves it.
bool write_text(int fd) {
    char chunk[4096];
    size_t used = 0;
    for (int i = 0; i < edit_length; ++i) {
        if (used + 2 > sizeof chunk) {
            if (write(fd, chunk, used) != static_cast<ssize_t>(used)) return false;
            used = 0;
        }
        if (EditBuffer[i] == '\n') chunk[used++] = '\r';
        chunk[used++] = EditBuffer[i];
    }
    return used == 0 || write(fd, chunk, used) == static_cast<ssize_t>(used);
}

void rescue_on_termination() {
    if (!ed.active || !ed.changed) return;
    write_rescue_file();
}

}  // namespace

bool write_rescue_file() {
    int fd = open(rescue_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && write_text(fd);
    if (fd >= 0 && close(fd) != 0) ok = false;
    say(ok ? "Zorvan: the unsaved text of the editor is in " : "Zorvan: could not write the editor's text to ");
    say(rescue_name);
    say("\n");
    return ok;
}

void arm_rescue() {
    // Beside the program's file, by its full path when it has one.
    const char* program = ProgramFilePath[0] ? ProgramFilePath : ProgramFileName;
    if (program[0]) {
        std::strcpy(rescue_name, program);
        std::strcat(rescue_name, RESCUE_SUFFIX);
    } else {
        std::strcpy(rescue_name, UNNAMED_RESCUE);
    }
    platform_on_termination(rescue_on_termination);
}

void disarm_rescue() { platform_on_termination(nullptr); }
