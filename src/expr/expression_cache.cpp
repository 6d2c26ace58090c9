// The store of remembered expressions (see its header): a table by text
// position over one arena of steps, emptied when the arena is full and no
// remembered program is running.
#include "expr/expression_cache.h"

#include <cstring>

#include "core/program.h"

namespace {

constexpr int ARENA_STEPS = 65536;

Step arena[ARENA_STEPS];
int arena_used;

CompiledEntry& entry_for(const uint8_t* text) {
    return compiled_table[position_slot(text, COMPILED_TABLE_SIZE)];
}

bool is_plain_operand(StepKind kind) {
    return kind == StepKind::variable || kind == StepKind::integer || kind == StepKind::float_;
}

// A binary step whose right operand is a variable or a literal takes it
// from the step, so the replay neither pushes nor pops it.
StepKind fused_kind(StepKind operand) {
    switch (operand) {
        case StepKind::variable: return StepKind::binary_variable;
        case StepKind::integer: return StepKind::binary_integer;
        default: return StepKind::binary_float;
    }
}
StepKind pair_kind(StepKind operand, bool applied) {
    switch (operand) {
        case StepKind::variable: return applied ? StepKind::binary_pair_variable : StepKind::pair_variable;
        case StepKind::integer: return applied ? StepKind::binary_pair_integer : StepKind::pair_integer;
        default: return applied ? StepKind::binary_pair_float : StepKind::pair_float;
    }
}

// The replay code of `count` steps into `code` (room for `count`); returns
// its length.  Each step keeps its place in the order: the operands are
// still read left first, and the operator applied after them.
int fuse_steps(const Step* steps, int count, Step* code) {
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const Step& step = steps[k];
        if (step.kind == StepKind::variable && k + 2 < count && is_plain_operand(steps[k + 1].kind) &&
            steps[k + 2].kind == StepKind::binary) {
            // The pair's operator goes with its operand; a binary step right
            // after it (whose right operand is the pair) comes with it too.
            const Step& op = steps[k + 2];
            const bool applied = k > 0 && k + 3 < count && steps[k + 3].kind == StepKind::binary;
            code[n] = step;
            code[n].kind = pair_kind(steps[k + 1].kind, applied);
            code[n + 1] = steps[k + 1];
            code[n + 1].op = op.op;
            code[n + 1].quick = op.quick;
            if (applied) {
                code[n].op = steps[k + 3].op;
                code[n].quick = steps[k + 3].quick;
            }
            n += 2;
            k += applied ? 3 : 2;
            continue;
        }
        // The operand before a binary step stands alone in the code (a
        // pair takes its operator with it).
        if (step.kind == StepKind::binary && k > 0 && is_plain_operand(steps[k - 1].kind)) {
            Step& fused = code[n - 1];
            fused.kind = fused_kind(steps[k - 1].kind);
            fused.op = step.op;
            fused.quick = step.quick;
            continue;
        }
        code[n++] = step;
    }
    return n;
}

ReplayShape shape_of(const Step* code, int code_count, int count) {
    if (count == 1) return ReplayShape::one;
    if (code_count == 2 && code[0].kind >= StepKind::pair_variable && code[0].kind <= StepKind::pair_float)
        return ReplayShape::pair;
    if (code_count == 3 && code[0].kind == StepKind::variable && code[1].kind >= StepKind::binary_pair_variable &&
        code[1].kind <= StepKind::binary_pair_float)
        return ReplayShape::applied_pair;
    return ReplayShape::steps;
}

}  // namespace

CompiledEntry compiled_table[COMPILED_TABLE_SIZE];

bool may_compile_expression(const uint8_t* text) { return in_program_memory(text); }

void remember_expression(const uint8_t* text, const uint8_t* limit, const Step* steps, int count, int stack_needed,
                         uint8_t* end, bool ends_cleanly) {
    if (arena_used + 2 * count > ARENA_STEPS) {
        if (compiled_programs_running > 0) return;
        std::memset(compiled_table, 0, sizeof compiled_table);
        arena_used = 0;
    }
    CompiledEntry& e = entry_for(text);
    // A program that runs now keeps its steps: they are never overwritten,
    // only left behind until the arena is emptied.
    Step* copy = arena + arena_used;
    std::memcpy(copy, steps, sizeof(Step) * static_cast<size_t>(count));
    arena_used += count;
    Step* code = arena + arena_used;
    const int code_count = fuse_steps(steps, count, code);
    arena_used += code_count;
    e = {text, limit, program_generation, {copy, count, stack_needed, end, code, code_count, ends_cleanly, shape_of(code, code_count, count)}};
}

int compiled_programs_running;

void no_compiled_expression_running() { compiled_programs_running = 0; }
