// FOR, NEXT and EXIT FOR.  The FOR statement finds its NEXT at once, so a
// loop that must not run, EXIT FOR and CONTINUE FOR can go straight there.
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "core/program.h"
#include "expr/expr.h"
#include "expr/expression_cache.h"
#include "flow/flow.h"
#include "vars/vars.h"

namespace {

// True when the name stands in the text as a whole name, case ignored.
bool names_variable(const uint8_t* text, const uint8_t* name, size_t len) {
    for (const uint8_t* p = text; *p; ++p) {
        if (p > text && is_name_char(p[-1])) continue;
        size_t i = 0;
        while (i < len && p[i] && FOLD_TABLE[p[i]] == FOLD_TABLE[name[i]]) ++i;
        if (i == len && !is_name_char(p[len])) return true;
    }
    return false;
}

// A NEXT that names the loop's variable closes it whatever the nesting.
uint8_t* find_matching_next(uint8_t* from, const uint8_t* name, size_t len) {
    auto role = [name, len](const uint8_t* p) {
        if (*p == codes.cmd_for) return BlockRole::opens;
        if (*p != codes.cmd_next) return BlockRole::other;
        return names_variable(p + 1, name, len) ? BlockRole::ends : BlockRole::closes;
    };
    // The name is the FOR's own, which ends at `from`: the scan is the same
    // each time the FOR runs.
    return remembered_block_end(BlockKind::for_next, from, running.line, role, "No matching NEXT").statement;
}

// The loop is over when the variable has passed the limit in the step's direction.
bool loop_finished(const ForRecord& r) {
    if (r.type == TYPE_INTEGER) {
        int64_t v = *static_cast<int64_t*>(r.variable);
        return r.step.i >= 0 ? v > r.limit.i : v < r.limit.i;
    }
    double v = *static_cast<double*>(r.variable);
    return r.step.f >= 0 ? v > r.limit.f : v < r.limit.f;
}

// Adds the step; an integer variable that would leave the 64-bit range ends
// the loop instead of wrapping round into an endless one.  The record is
// read before the variable is written (the store could alias it).
inline bool step_and_test(const ForRecord& r) {
    if (r.type == TYPE_INTEGER) {
        auto* v = static_cast<int64_t*>(r.variable);
        const int64_t step = r.step.i, limit = r.limit.i;
        int64_t sum;
        if (__builtin_add_overflow(*v, step, &sum)) return true;
        *v = sum;
        return step >= 0 ? sum > limit : sum < limit;
    }
    auto* v = static_cast<double*>(r.variable);
    const double step = r.step.f, limit = r.limit.f;
    const double sum = *v + step;
    *v = sum;
    return step >= 0 ? sum > limit : sum < limit;
}

}  // namespace

namespace {
// A FOR of the stored program as its first run cut it, while the program is
// the same (the variable, start, limit and step where they stand; `count`
// entries, checked), and the scalar it counts with while that is current, so
// that a loop entered again neither cuts its text nor reads its name.
struct ForSite {
    const uint8_t* text;
    unsigned program;
    int count;
    Span entry[7];
    ScalarTarget target;
};
constexpr unsigned FOR_SITES = 64;  // a power of two
ForSite for_sites[FOR_SITES];

ForSite& for_site_of(const uint8_t* arguments) { return for_sites[position_slot(arguments, FOR_SITES)]; }

// The FOR's pieces, checked: remembered, or cut now (and remembered for the
// stored program).
const ForSite& cut_for(uint8_t* arguments) {
    ForSite& site = for_site_of(arguments);
    if (site.text == arguments && site.program == program_generation) return site;
    static ForSite typed;  // a typed line's buffer holds other text next time
    SpanList args;
    const char delimiters[4] = {static_cast<char>(codes.equals), static_cast<char>(codes.to),
                                static_cast<char>(codes.step), 0};
    split_spans(args, arguments, 7, delimiters);
    const Span* entry = args.entry;
    const int count = args.count;
    if (count < 5 || count == 6 || entry[1].first() != codes.equals || entry[3].first() != codes.to)
        signal_error("FOR with misplaced = or TO");
    if (count == 7 && entry[5].first() != codes.step) signal_error("Syntax");
    ForSite& cut = in_program_memory(arguments) ? site : typed;
    cut.text = arguments;
    cut.program = program_generation;
    cut.count = count;
    for (int k = 0; k < count; ++k) cut.entry[k] = entry[k];
    cut.target = ScalarTarget{0, 0, 0, -1};
    return cut;
}

// The loop variable: the remembered scalar, or looked up where the reference
// stands (the look-up stops at its end).
FoundVariable loop_variable(uint8_t* arguments, const Span& name) {
    ForSite& site = for_site_of(arguments);
    const bool stored = site.text == arguments && site.program == program_generation;
    if (stored && scalar_target_current(site.target)) return {scalar_target_value(site.target), site.target.entry};
    const FoundVariable found = locate_variable(name.start, 0, 0);
    // An element's subscripts may have run a FOR that took this slot.
    if (stored && site.text == arguments && is_scalar_entry(found.entry)) site.target = scalar_target_of(found.entry);
    return found;
}
}  // namespace

void cmd_for() {
    // A copy: evaluating the expressions may run FORs that take the slot.
    const ForSite cut = cut_for(running.arguments);
    const Span* entry = cut.entry;
    const int count = cut.count;

    const FoundVariable found = loop_variable(running.arguments, entry[0]);
    void* variable = found.value;
    const int index = found.entry;
    const uint8_t found_type = VariableTable[index].type;
    if (found_type & VAR_CONSTANT) signal_error("Cannot change a constant");
    uint8_t type = found_type & (TYPE_FLOAT | TYPE_INTEGER | TYPE_STRING);
    if (type == TYPE_STRING) signal_error("Invalid variable");

    // Levels are never shared by two live calls, so the level names the call.
    for (int i = for_stack_count - 1; i >= 0; --i)
        if (ForStack[i].variable == variable && ForStack[i].level == calls.depth) {
            remove_for_record(i);
            break;
        }
    if (for_stack_count == FOR_STACK_SIZE) signal_error("Too many nested FOR loops");
    // The record joins the stack only when it is complete.  A FOR whose
    // expressions or NEXT search fail under error trapping must not leave a
    // loop behind whose limit, body and NEXT were never set.
    ForRecord r;
    r.variable = variable;
    r.type = type;
    r.level = calls.depth;
    r.routine = routine_level;

    if (type == TYPE_INTEGER) {
        *static_cast<int64_t*>(variable) = get_integer(entry[2]);
        r.limit.i = get_integer(entry[4]);
        r.step.i = count == 7 ? get_integer(entry[6]) : 1;
    } else {
        *static_cast<double*>(variable) = get_float(entry[2]);
        r.limit.f = get_float(entry[4]);
        r.step.f = count == 7 ? get_float(entry[6]) : 1.0;
    }
    // A FUNCTION in the expressions may have ERASEd the loop variable (it is
    // then unlinked, not yet freed).  A plain variable is looked up again and
    // takes the value the start gave it; an erased array's element cannot
    // be, and its loop ends with the statement as loops on erased storage do.
    if (VariableTable[index].name[0] == 0 && !std::memchr(entry[0].start, '(', static_cast<size_t>(entry[0].length()))) {
        uint8_t value[8];
        std::memcpy(value, variable, sizeof value);
        const FoundVariable again = locate_variable(entry[0].start, 0, 0);
        variable = again.value;
        if ((VariableTable[again.entry].type & (TYPE_FLOAT | TYPE_INTEGER | TYPE_STRING | VAR_CONSTANT)) != type)
            signal_error("Invalid variable");
        std::memcpy(variable, value, sizeof value);
        r.variable = variable;
    }

    r.body = running.next + 1;
    r.next = find_matching_next(running.next, entry[0].start, static_cast<size_t>(entry[0].length()));
    if (loop_finished(r)) {
        go_to(statement_end(r.next));
        return;
    }
    push_for_record(r);
}

namespace {

// A NEXT of the stored program that names one variable, as its stored text
// has it: looked up there, without cutting the text, while the program is
// the same, and not looked up at all while the scalar it found is current.
struct NextSite {
    const uint8_t* text;
    unsigned program;
    uint8_t* name;
    ScalarTarget target;
};
constexpr unsigned NEXT_SITES = 64;  // a power of two
NextSite next_sites[NEXT_SITES];

NextSite& next_site_of(const uint8_t* text) {
    return next_sites[position_slot(text, NEXT_SITES)];
}

[[gnu::noinline]] void* look_up_site_variable(NextSite& site) {
    const FoundVariable found = locate_variable(site.name, LOOKUP_MUST_EXIST, 0);
    site.target = is_scalar_entry(found.entry) ? scalar_target_of(found.entry) : ScalarTarget{0, 0, 0, -1};
    return found.value;
}

inline void* site_variable(NextSite& site) {
    if (scalar_target_current(site.target)) [[likely]] return scalar_target_value(site.target);
    return look_up_site_variable(site);
}

// The variables a NEXT names, into `listed`; returns how many.
int named_variables(uint8_t* text, void** listed) {
    NextSite& site = next_site_of(text);
    if (site.text == text && site.program == program_generation) {
        listed[0] = site_variable(site);
        return 1;
    }
    SpanList args;
    split_spans(args, text, MAX_ARGUMENT_ENTRIES, ",");
    int names = 0;
    for (int i = 0; i < args.count; ++i) {
        if (i % 2) {
            if (!args.entry[i].is(',')) signal_error("Syntax");
            continue;
        }
        listed[names++] = locate_variable(args.entry[i].start, LOOKUP_MUST_EXIST, 0).value;
    }
    if (names == 1 && args.count == 1 && in_program_memory(text))
        site = {text, program_generation, args.entry[0].start, ScalarTarget{0, 0, 0, -1}};
    return names;
}

}  // namespace

// A remembered NEXT of one variable: its loop is the innermost of the running
// call's that counts with that variable.
static bool next_of_site() {
    NextSite& site = next_site_of(running.arguments);
    if (site.text != running.arguments || site.program != program_generation) return false;
    void* variable = site_variable(site);
    const int routine = routine_level;
    const ForRecord* r = ForStack + for_stack_count;
    do {
        if (r == ForStack) signal_error("Cannot find a matching FOR");
        --r;
    } while (r->variable != variable || r->routine != routine);
    uint8_t* const body = r->body;
    if (step_and_test(*r)) remove_for_record(static_cast<int>(r - ForStack));
    else go_to(body);
    return true;
}

// NEXT as its text says, each time: one or more names, or none.
[[gnu::noinline]] static void next_of_text() {
    void* listed[50];
    int names = named_variables(running.arguments, listed);
    uint8_t* self = running.arguments - 1;
    while (*self == ' ') --self;  // back to this NEXT's command code

    for (;;) {
        int chosen = -1;
        if (names) {
            for (int i = for_stack_count - 1; i >= 0 && chosen < 0; --i) {
                if (ForStack[i].routine != routine_level) continue;
                for (int k = 0; k < names; ++k)
                    if (ForStack[i].variable == listed[k]) chosen = i;
            }
        } else {
            for (int i = for_stack_count - 1; i >= 0 && chosen < 0; --i)
                if (ForStack[i].next == self && ForStack[i].routine == routine_level) chosen = i;
        }
        if (chosen < 0) signal_error("Cannot find a matching FOR");
        ForRecord& r = ForStack[chosen];
        if (!step_and_test(r)) {
            go_to(r.body);
            return;
        }
        void* finished = r.variable;
        remove_for_record(chosen);
        int kept = 0;
        for (int k = 0; k < names; ++k)
            if (listed[k] != finished) listed[kept++] = listed[k];
        if (kept == 0) return;
        names = kept;
    }
}

void cmd_next() {
    if (!next_of_site()) next_of_text();
}

void cmd_exit_for() {
    int i = innermost_for_loop();
    if (i < 0) signal_error("No FOR loop is in effect");
    go_to(statement_end(ForStack[i].next));
    remove_for_record(i);
    expect_statement_end(running.arguments);
}

void continue_for_loop() {
    int i = innermost_for_loop();
    if (i < 0) signal_error("No FOR loop is in effect");
    go_to(ForStack[i].next);
}
