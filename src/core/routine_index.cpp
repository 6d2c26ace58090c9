// The SUB/FUNCTION index: where every definition stands, rebuilt before each
// prompt and at RUN, and the look-up of a definition by name.
#include "core/cursor.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"

uint8_t* SubFunIndex[MAX_ROUTINES];
uint8_t* SubFunLine[MAX_ROUTINES];
unsigned routine_index_generation;

void clear_routine_index() {
    for (auto& entry : SubFunIndex) entry = nullptr;
    ++routine_index_generation;
}

static const uint8_t* routine_name(const uint8_t* definition) { return skip_spaces(definition + 1); }

// Both names end at the same place, compared without case; type suffixes
// are not part of a name.
static bool same_name(const uint8_t* a, const uint8_t* b) {
    while (is_name_char(*a) && is_name_char(*b) && FOLD_TABLE[*a] == FOLD_TABLE[*b]) ++a, ++b;
    return !is_name_char(*a) && !is_name_char(*b);
}

static void index_quietly_or_raise(bool report, uint8_t* line, const char* message) {
    if (report) signal_error_at(line, message);
}

void index_routines(bool report) {
    clear_routine_index();
    int count = 0;
    uint8_t* line = nullptr;
    uint8_t* p = ProgramMemory;
    if (*p != MARK_LINE_START) return;
    for (p = find_next_command(p, &line, nullptr); *p; p = find_next_command(p, &line, nullptr)) {
        if (*p != codes.cmd_sub && *p != codes.cmd_function) continue;
        if (count == MAX_ROUTINES) {
            index_quietly_or_raise(report, line, "Too many subroutines and functions");
            continue;
        }
        if (!is_name_start(*routine_name(p))) {
            index_quietly_or_raise(report, line, "Invalid identifier");
            continue;
        }
        SubFunLine[count] = line;
        SubFunIndex[count++] = p;
    }
    if (report) {
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (same_name(routine_name(SubFunIndex[i]), routine_name(SubFunIndex[j])))
                    signal_error_at(SubFunLine[i], "Duplicate name");
    }
}

namespace {

int search_routines(const uint8_t* name, int kind) {
    uint8_t wanted = kind == ROUTINE_SUB ? codes.cmd_sub : codes.cmd_function;
    for (int i = 0; i < MAX_ROUTINES && SubFunIndex[i]; ++i)
        if (*SubFunIndex[i] == wanted && same_name(name, routine_name(SubFunIndex[i]))) return i;
    return -1;
}

// What the search found for a name of the stored program (a FUNCTION call,
// an array element, a SUB call), while the program and the index are the
// same: every array element of an expression asks.
struct RoutineSite {
    const uint8_t* text;
    unsigned program;
    unsigned index;
    int kind;
    int routine;
};
constexpr unsigned ROUTINE_SITES = 512;  // a power of two
RoutineSite routine_sites[ROUTINE_SITES];

}  // namespace

int lookup_routine(const uint8_t* name, int kind) {
    if (!SubFunIndex[0]) return -1;  // a program without routines: nothing to remember
    if (!in_program_memory(name)) return search_routines(name, kind);
    RoutineSite& site = routine_sites[position_slot(name, ROUTINE_SITES)];
    if (site.text == name && site.program == program_generation && site.index == routine_index_generation &&
        site.kind == kind)
        return site.routine;
    const int routine = search_routines(name, kind);
    site = {name, program_generation, routine_index_generation, kind, routine};
    return routine;
}

bool routine_name_exists(const char* name) {
    const auto* n = reinterpret_cast<const uint8_t*>(name);
    for (int i = 0; i < MAX_ROUTINES && SubFunIndex[i]; ++i)
        if (same_name(n, routine_name(SubFunIndex[i]))) return true;
    return false;
}
