// The stored program: one block of tokenised lines ending in two 0x00 bytes,
// NEW, and the searches by line number and label.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "platform/platform.h"

alignas(8) uint8_t ProgramMemory[PROGRAM_MEMORY_SIZE];
char ProgramFileName[MAX_FILE_NAME];
char ProgramFilePath[MAX_FILE_PATH];
static_assert(MAX_FILE_PATH >= PATH_MAX);

// A name that cannot be resolved (a directory above it gone) is made absolute
// against the current directory, which still names the file it named.
void remember_program_file(const char* name) {
    std::snprintf(ProgramFileName, sizeof ProgramFileName, "%s", name);
    char resolved[PATH_MAX];
    if (realpath(name, resolved)) {
        std::snprintf(ProgramFilePath, sizeof ProgramFilePath, "%s", resolved);
    } else if (name[0] == '/') {
        std::snprintf(ProgramFilePath, sizeof ProgramFilePath, "%s", name);
    } else {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
        // A path cut short would name another file: keep the name as given.
        const int n = std::snprintf(ProgramFilePath, sizeof ProgramFilePath, "%s/%s", cwd, name);
        if (n < 0 || static_cast<size_t>(n) >= sizeof ProgramFilePath)
            std::snprintf(ProgramFilePath, sizeof ProgramFilePath, "%s", name);
    }
    errno = 0;
}
bool program_file_name_declined;

bool program_is_empty() { return ProgramMemory[0] != MARK_LINE_START; }

void show_program_title() {
    char title[MAX_FILE_NAME + 16];
    std::strcpy(title, "Zorvan - ");
    std::strcat(title, ProgramFileName[0] ? ProgramFileName : "Untitled");
    platform_set_title(title);
}

void empty_program() {
    ProgramMemory[0] = ProgramMemory[1] = ProgramMemory[2] = 0;
    ++program_generation;
    ProgramFileName[0] = 0;
    ProgramFilePath[0] = 0;
    program_file_name_declined = false;
    show_program_title();
}

// The line-number field is stepped over whole, since its bytes may be
// anything; a label field and statement text hold no zero byte.
uint8_t* end_of_stored_line(const uint8_t* p) {
    if (*p == MARK_LINE_START) ++p;
    if (*p == MARK_LINE_NUMBER) p += 3;
    for (;;) {
        while (*p) ++p;
        ++p;
        if (*p == MARK_LINE_START || *p == 0) return const_cast<uint8_t*>(p);
    }
}

uint8_t* program_end() {
    uint8_t* p = ProgramMemory;
    while (*p == MARK_LINE_START) p = end_of_stored_line(p);
    return p;
}

void cmd_new() {
    expect_statement_end(running.arguments);
    empty_program();
    full_reset();
    running.next = nullptr;  // the erased text leaves nothing to CONTINUE
    unwind_to_prompt();
}

uint8_t* locate_line_number(int number, bool exact) {
    uint8_t* p = ProgramMemory;
    for (; *p == MARK_LINE_START; p = end_of_stored_line(p)) {
        if (p[1] != MARK_LINE_NUMBER) continue;
        int value = p[2] << 8 | p[3];
        if (exact ? value == number : value >= number) return p;
    }
    if (exact && number != MAX_LINE_NUMBER) signal_error("Line number");
    return p;
}

static bool label_matches(const uint8_t* field, const uint8_t* name, int len) {
    if (field[1] != len) return false;
    for (int i = 0; i < len; ++i)
        if (FOLD_TABLE[field[2 + i]] != FOLD_TABLE[name[i]]) return false;
    return true;
}

// A label stands at the start of a line, or of a statement after empty ones.
static uint8_t* find_label_line(const uint8_t* text, int len) {
    for (uint8_t* line = ProgramMemory; *line == MARK_LINE_START; line = end_of_stored_line(line)) {
        uint8_t* q = line + 1;
        if (*q == MARK_LINE_NUMBER) q += 3;
        for (;;) {
            q = skip_spaces(q);
            if (*q == MARK_LABEL) {
                if (label_matches(q, text, len)) return line;
                q += 2 + q[1];
                continue;
            }
            while (*q) ++q;
            ++q;
            if (*q == MARK_LINE_START || *q == 0) break;
        }
    }
    return nullptr;
}

uint8_t* find_label(const uint8_t* text) {
    text = skip_spaces(text);
    int len = 0;
    while (is_name_char(text[len])) ++len;
    return len > MAX_LABEL_LENGTH ? nullptr : find_label_line(text, len);
}

// Labels found before, by the folded name, while the program is unchanged:
// a loop's GOSUB would otherwise walk the program from its first line.
namespace {
struct LabelCacheEntry {
    unsigned generation;
    uint8_t length;  // 0: empty
    uint8_t name[MAX_LABEL_LENGTH];
    uint8_t* line;
};
constexpr unsigned LABEL_CACHE_SIZE = 64;
LabelCacheEntry label_cache[LABEL_CACHE_SIZE];
}  // namespace

uint8_t* locate_label(const uint8_t* text) {
    text = skip_spaces(text);
    int len = 0;
    unsigned hash = 0;
    while (is_name_char(text[len])) hash = hash * 31 + FOLD_TABLE[text[len++]];
    if (len > MAX_LABEL_LENGTH) signal_error("Label too long");
    LabelCacheEntry& e = label_cache[hash % LABEL_CACHE_SIZE];
    if (len > 0 && e.generation == program_generation && e.length == len) {
        int i = 0;
        while (i < len && e.name[i] == FOLD_TABLE[text[i]]) ++i;
        if (i == len) return e.line;
    }
    uint8_t* line = find_label_line(text, len);
    if (!line) signal_error("Cannot find label");
    e.generation = program_generation;
    e.length = static_cast<uint8_t>(len);
    for (int i = 0; i < len; ++i) e.name[i] = FOLD_TABLE[text[i]];
    e.line = line;
    return line;
}
