// The store of remembered expressions (see its header): a table by text
// position over one arena of steps, emptied when the arena is full and no
// remembered program is running.
#include "expr/expression_cache.h"

#include <cstring>

#include "core/program.h"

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

Entry& entry_for(const uint8_t* text) {
    return table[position_slot(text, TABLE_SIZE)];
}

}  // namespace

const CompiledExpression* find_compiled_expression(const uint8_t* text, const uint8_t* limit) {
    const Entry& e = entry_for(text);
    return e.text == text && e.limit == limit && e.generation == program_generation ? &e.program : nullptr;
}

bool may_compile_expression(const uint8_t* text) { return in_program_memory(text); }

void remember_expression(const uint8_t* text, const uint8_t* limit, const Step* steps, int count, int stack_needed,
                         uint8_t* end) {
    if (arena_used + count > ARENA_STEPS) {
        if (compiled_programs_running > 0) return;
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

int compiled_programs_running;

void no_compiled_expression_running() { compiled_programs_running = 0; }
