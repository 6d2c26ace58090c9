// The lines typed at the prompt, for Up and Down, kept across sessions in
// ~/.zorvan_history.  The file is rewritten whole (a temporary file renamed
// over it) each time a line is entered, so it always holds the last lines
// and a crash leaves either the old or the new version.  It is made
// readable by its owner only: typed lines may hold anything.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/line_editor.h"

namespace {

constexpr int LINE_SIZE = INPUT_BUFFER_SIZE;
uint8_t lines[HISTORY_LINES][LINE_SIZE];  // a ring, `first` the oldest
int first;
int count;

constexpr size_t PATH_SIZE = 4096;
char file_path[PATH_SIZE];
bool use_file;

uint8_t* slot(int i) { return lines[(first + i) % HISTORY_LINES]; }

void remember(const uint8_t* line, size_t length) {
    if (length > LINE_SIZE - 1) length = LINE_SIZE - 1;
    uint8_t* to;
    if (count < HISTORY_LINES) {
        to = slot(count++);
    } else {
        to = slot(0);
        first = (first + 1) % HISTORY_LINES;
    }
    std::memcpy(to, line, length);
    to[length] = 0;
}

bool repeats_last(const uint8_t* line) {
    return count > 0 && std::strcmp(reinterpret_cast<const char*>(slot(count - 1)), reinterpret_cast<const char*>(line)) == 0;
}

void load_file() {
    std::FILE* f = std::fopen(file_path, "rb");
    if (!f) return;
    uint8_t line[LINE_SIZE];
    size_t length = 0;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') {
            if (length > 0) remember(line, length);
            length = 0;
        } else if (length < LINE_SIZE - 1 && c != 0) {
            line[length++] = static_cast<uint8_t>(c);
        }
    }
    if (length > 0) remember(line, length);
    std::fclose(f);
}

void write_file() {
    char temporary[PATH_SIZE + 8];
    std::snprintf(temporary, sizeof temporary, "%s.new", file_path);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;  // no history file is no reason to stop the session
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::fputs(reinterpret_cast<const char*>(slot(i)), f);
        std::fputc('\n', f);
    }
    bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary, file_path) != 0) std::remove(temporary);
}

}  // namespace

int history_count() { return count; }

const uint8_t* history_line(int i) { return slot(i); }

void history_add(const uint8_t* line) {
    if (line[0] == 0 || repeats_last(line)) return;
    remember(line, std::strlen(reinterpret_cast<const char*>(line)));
    if (use_file) write_file();
}

void history_reset() {
    first = count = 0;
    use_file = false;
    file_path[0] = 0;
}

void history_use_file(const char* path) {
    if (!path) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return;
        std::snprintf(file_path, sizeof file_path, "%s/.zorvan_history", home);
    } else {
        std::snprintf(file_path, sizeof file_path, "%s", path);
    }
    use_file = true;
    load_file();
}
