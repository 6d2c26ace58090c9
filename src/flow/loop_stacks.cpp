// The FOR and DO stacks.  Records are pushed at the top, found among the
// running call's own from the innermost, and cut back by call level when a
// SUB, FUNCTION or GOSUB level ends.
#include "flow/flow.h"

ForRecord ForStack[FOR_STACK_SIZE];
int for_stack_count;
DoRecord DoStack[DO_STACK_SIZE];
int do_stack_count;

int loop_level_bound;

static void note_levels(int level, int routine) {
    if (level > loop_level_bound) loop_level_bound = level;
    if (routine > loop_level_bound) loop_level_bound = routine;
}

void push_for_record(const ForRecord& r) {
    note_levels(r.level, r.routine);
    ForStack[for_stack_count++] = r;
}

void push_do_record(const DoRecord& r) {
    note_levels(r.level, r.routine);
    DoStack[do_stack_count++] = r;
}

void empty_loop_stacks() {
    for_stack_count = 0;
    do_stack_count = 0;
    loop_level_bound = 0;
}

// Records of the level left go wherever they stand: a loop of an outer level
// pushed later (a typed line's, above an interrupted SUB's) stays.
// Every call and return cuts at its level, and mostly nothing is there: the
// records are only moved from the first one that goes.
template <typename Record>
int cut_records(Record* stack, int count, int level) {
    int i = 0;
    while (i < count && stack[i].level < level && stack[i].routine < level) ++i;
    int kept = i;
    for (; i < count; ++i)
        if (stack[i].level < level && stack[i].routine < level) stack[kept++] = stack[i];
    return kept;
}

void cut_loop_records(int level) {
    for_stack_count = cut_records(ForStack, for_stack_count, level);
    do_stack_count = cut_records(DoStack, do_stack_count, level);
    loop_level_bound = level - 1;
}

int innermost_for_loop() {
    for (int i = for_stack_count - 1; i >= 0; --i)
        if (ForStack[i].routine == routine_level) return i;
    return -1;
}

int innermost_do_loop() {
    for (int i = do_stack_count - 1; i >= 0; --i)
        if (DoStack[i].routine == routine_level) return i;
    return -1;
}

void remove_for_record(int index) {
    for (int i = index; i + 1 < for_stack_count; ++i) ForStack[i] = ForStack[i + 1];
    --for_stack_count;
}

void remove_do_record(int index) {
    for (int i = index; i + 1 < do_stack_count; ++i) DoStack[i] = DoStack[i + 1];
    --do_stack_count;
}

static bool within(const uint8_t* p, const uint8_t* begin, const uint8_t* end) { return p >= begin && p < end; }

void drop_loops_within(const uint8_t* begin, const uint8_t* end) {
    int kept = 0;
    for (int i = 0; i < for_stack_count; ++i)
        if (!within(ForStack[i].body, begin, end) && !within(ForStack[i].next, begin, end))
            ForStack[kept++] = ForStack[i];
    for_stack_count = kept;
    kept = 0;
    for (int i = 0; i < do_stack_count; ++i)
        if (!within(DoStack[i].start, begin, end) && !within(DoStack[i].close, begin, end))
            DoStack[kept++] = DoStack[i];
    do_stack_count = kept;
}

static bool renumbered(int* level, int* routine, int through) {
    if (*level >= 1 && *level <= through) return false;
    if (*level > through) *level -= through;
    *routine = *routine > through ? *routine - through : 0;
    return true;
}

void release_loop_levels_through(int through) {
    int kept = 0;
    for (int i = 0; i < for_stack_count; ++i)
        if (renumbered(&ForStack[i].level, &ForStack[i].routine, through)) ForStack[kept++] = ForStack[i];
    for_stack_count = kept;
    kept = 0;
    for (int i = 0; i < do_stack_count; ++i)
        if (renumbered(&DoStack[i].level, &DoStack[i].routine, through)) DoStack[kept++] = DoStack[i];
    do_stack_count = kept;
}


void end_loops_on(const void* begin, const void* end) {
    const auto* b = static_cast<const uint8_t*>(begin);
    const auto* e = static_cast<const uint8_t*>(end);
    for (int i = for_stack_count - 1; i >= 0; --i) {
        const auto* v = static_cast<const uint8_t*>(ForStack[i].variable);
        if (v < b || v >= e) continue;
        for (int k = i; k + 1 < for_stack_count; ++k) ForStack[k] = ForStack[k + 1];
        --for_stack_count;
    }
}
