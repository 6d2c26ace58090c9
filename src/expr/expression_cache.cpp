// The store of remembered expressions (see its header): a table by text
// position over one arena of steps, emptied when the arena is full and no
// remembered program is running.
#include "expr/expression_cache.h"

#include <cstring>

#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"

namespace {

struct Entry {
    const uint8_t* text;
    const uint8_t* limit;
    unsigned generation;
    CompiledExpression program;
};

constexpr unsigned TABLE_SIZE = 4096;  // a power of two
constexpr int ARENA_STEPS = 65536;

Entry table[TABLE_SIZE];
Step arena[ARENA_STEPS];
int arena_used;
int programs_running;

Entry& entry_for(const uint8_t* text) {
    return table[position_slot(text, TABLE_SIZE)];
}

struct Copy {
    const uint8_t* copy;
    uint8_t* source;
};
constexpr unsigned COPIES = 256;  // a power of two
Copy copies[COPIES];

Copy& copy_entry(const uint8_t* copy) {
    return copies[position_slot(copy, COPIES)];
}


// Bytes at which the evaluator stops whatever it was reading: neither an
// operator nor a bracket nor anything a name or a number could go on with.
bool ends_an_operand(uint8_t b) {
    if (b == 0 || b == ',' || b == ')' || b == '\'' || b == ';') return true;
    const KeywordEntry* row = token_row(b);
    return row && !(row->type & (KIND_OPERATOR | KIND_FUNCTION | KIND_NOARG_FUNCTION));
}

}  // namespace

void note_copied_text(const uint8_t* copy, uint8_t* source) {
    if (in_program_memory(source)) copy_entry(copy) = {copy, source};
}

bool copy_is_stored_text(const uint8_t* copy, const uint8_t* source) {
    size_t n = 0;
    while (copy[n] && copy[n] == source[n]) ++n;
    return copy[n] == 0 && ends_an_operand(*skip_spaces(source + n));
}

uint8_t* stored_text_of(const uint8_t* copy) {
    const Copy& c = copy_entry(copy);
    return c.copy == copy && copy_is_stored_text(copy, c.source) ? c.source : nullptr;
}

const CompiledExpression* find_compiled_expression(const uint8_t* text, const uint8_t* limit) {
    const Entry& e = entry_for(text);
    return e.text == text && e.limit == limit && e.generation == program_generation ? &e.program : nullptr;
}

bool may_compile_expression(const uint8_t* text) { return in_program_memory(text); }

void remember_expression(const uint8_t* text, const uint8_t* limit, const Step* steps, int count, int stack_needed,
                         uint8_t* end) {
    if (arena_used + count > ARENA_STEPS) {
        if (programs_running > 0) return;
        std::memset(table, 0, sizeof table);
        arena_used = 0;
    }
    Entry& e = entry_for(text);
    // A program that runs now keeps its steps: they are never overwritten,
    // only left behind until the arena is emptied.
    Step* copy = arena + arena_used;
    std::memcpy(copy, steps, sizeof(Step) * static_cast<size_t>(count));
    arena_used += count;
    e = {text, limit, program_generation, {copy, count, stack_needed, end}};
}

void compiled_expression_started() { ++programs_running; }
void compiled_expression_ended() { --programs_running; }
void no_compiled_expression_running() { programs_running = 0; }
