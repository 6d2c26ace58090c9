// The statement loop: dispatch through CommandTable, the per-statement
// bookkeeping and the recovery point of trapped errors.
#include <cstring>

#include "console/console.h"
#include "core/cursor.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "platform/platform.h"

RunningPosition running;
CallState calls;
RunControl run_control;
uint8_t* recent_lines[RECENT_LINES];
int recent_lines_next;
StatementHooks statement_hooks;
const ModuleReset* module_resets;
int module_reset_count;

void reset_run_state() {
    for (int i = 0; i < module_reset_count; ++i)
        if (module_resets[i].run_state) module_resets[i].run_state();
}

void full_reset() {
    reset_run_state();
    for (int i = 0; i < module_reset_count; ++i)
        if (module_resets[i].full) module_resets[i].full();
}

void reset_engine() { clear_routine_index(); }

void print_ordinal(const uint8_t* line) {
    char digits[24];
    char* d = digits + sizeof digits;
    *--d = 0;
    int n = line_ordinal(line);
    do *--d = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    console_put_char('[');
    console_put_string(d);
    console_put_char(']');
}

static_assert((RECENT_LINES & (RECENT_LINES - 1)) == 0, "the ring wraps by masking");

void enter_line(uint8_t* line) {
    running.line = line;
    recent_lines[recent_lines_next] = line;
    recent_lines_next = (recent_lines_next + 1) & (RECENT_LINES - 1);
    if (run_control.trace) print_ordinal(line);
}

void dispatch_statement(uint8_t* statement) {
    uint8_t code = *statement;
    const KeywordEntry* row = command_row(code);
    if (row && (row->type & KIND_STATEMENT)) {
        running.command = code;
        row->handler();
    } else if (is_name_start(code)) {
        int routine = lookup_routine(statement, ROUTINE_SUB);
        if (routine < 0) signal_error("Unknown command");
        statement_hooks.call_sub(statement, routine);
    } else {
        signal_error("Invalid character: @", static_cast<char>(code));
    }
}

void run_one_statement(uint8_t* statement) {
    running.arguments = skip_spaces(statement + 1);
    dispatch_statement(statement);
}

// What a trapped error needs to resume after the statement it stopped: the
// call level and line as they were when the statement began.
namespace {
struct StatementStart {
    int depth;
    int frames;
    uint8_t* line;
    bool dispatching;
};
}  // namespace

#ifdef ZORVAN_FUZZ
// The fuzz target's statement budget (fuzz/zorvan_fuzz.cpp): when it is
// spent the program is broken off as Ctrl-C would, so endless loops end.
bool fuzz_statement_spent();
#endif

// Whether output goes to a terminal, asked once as each statement loop
// begins: it is settled at start-up.
static bool output_to_terminal;

// After every statement, whether it ended normally or by a trapped error.
static inline void finish_statement(const bool* temps_held = statement_hooks.temps_held) {
    count_skipped_statement();
    if (*temps_held) statement_hooks.release_temps();
    if (output_to_terminal && out_pending()) out_flush();
#ifdef ZORVAN_FUZZ
    if (fuzz_statement_spent()) break_requested = 1;
#endif
    check_break();
}

static void execute(uint8_t* statement, StatementStart& start) {
    start.depth = calls.depth;
    start.frames = *statement_hooks.call_mark;
    start.line = running.line;
    start.dispatching = true;
    dispatch_statement(statement);
    start.dispatching = false;
    finish_statement();
}

namespace {
// What the walk found from a position of the stored program to the next
// statement, while the program is the same: the line entered on the way (or
// null), and a second one when the first held nothing but a label or a line
// number, the statement's command code (or the terminator of an empty one),
// its arguments and its end.  A statement that begins with a command has its
// handler here too; anything else goes through dispatch_statement.
struct StatementRecord {
    const uint8_t* at;
    unsigned program;
    uint8_t* line;
    uint8_t* line2;
    uint8_t* statement;
    uint8_t* next;       // next and arguments in the order RunningPosition has them
    uint8_t* arguments;
    void (*handler)();
};
constexpr unsigned STATEMENT_RECORDS = 1024;  // a power of two
StatementRecord statement_records[STATEMENT_RECORDS];

// The walk itself, from p to the next statement: entered lines, line
// numbers, spaces and labels are stepped over.
uint8_t* walk_one(uint8_t* p, uint8_t** line) {
    if (*p == 0) ++p;
    if (*p == MARK_LINE_START) *line = p++;
    if (*p == MARK_LINE_NUMBER) p += 3;
    p = skip_spaces(p);
    if (*p == MARK_LABEL) p = skip_spaces(p + 2 + p[1]);
    return p;
}

StatementRecord walk_to_statement(uint8_t* p) {
    StatementRecord r{p, program_generation, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    p = walk_one(p, &r.line);
    // A line of only a label (a GOSUB's target) and the line after it are
    // entered in one step, as the loop would enter them one after the other.
    if (r.line && *p == 0 && p[1] == MARK_LINE_START) p = walk_one(p, &r.line2);
    r.statement = p;
    if (*p != 0) {
        uint8_t* after_code = p + 1;
        r.arguments = skip_spaces(after_code);
        r.next = after_code + std::strlen(reinterpret_cast<char*>(after_code));
        const KeywordEntry* row = command_row(*p);
        if (row && (row->type & KIND_STATEMENT)) r.handler = row->handler;
    }
    return r;
}

[[gnu::noinline]] const StatementRecord& new_record(StatementRecord& r, uint8_t* p) {
    if (!in_program_memory(p)) {
        static StatementRecord typed;  // a typed line's buffer holds other text next time
        typed = walk_to_statement(p);
        return typed;
    }
    r = walk_to_statement(p);
    return r;
}

inline const StatementRecord& record_at(uint8_t* p) {
    StatementRecord& r = statement_records[position_slot(p, STATEMENT_RECORDS)];
    if (r.at == p && r.program == program_generation) [[likely]] return r;
    return new_record(r, p);
}
}  // namespace

#ifdef __EMSCRIPTEN__
// The browser compiles a function with its optimising compiler a while after
// it starts running, and only calls made after that run the faster code: a
// loop's frame keeps the first compiler's code as long as it runs.  So in
// the browser the statement loop is left every so many statements and
// entered again; this is that many.
constexpr unsigned STATEMENTS_PER_ENTRY = 4096;
#endif

// The statements from `p` on, until the end of the program or typed line
// (then null), or in the browser until the next statement to run after a
// spell of them.  Kept out of line, apart from run_statements' recovery point,
// so that the loop is compiled as a plain loop with nothing of the handler
// around it.
__attribute__((noinline)) static uint8_t* run_from(uint8_t* p, StatementStart& start) {
    // Installed at start-up and never moved: read once, not at every statement.
    const int* const call_mark = statement_hooks.call_mark;
    const bool* const temps_held = statement_hooks.temps_held;
#ifdef __EMSCRIPTEN__
    unsigned statements_left = STATEMENTS_PER_ENTRY;
#endif
    for (;;) {
        const StatementRecord& r = record_at(p);
        if (r.line) {
            enter_line(r.line);
            if (r.line2) enter_line(r.line2);
        }
        p = r.statement;
        if (*p != 0) {
            running.arguments = r.arguments;
            running.next = r.next;
            if (r.handler) {
                start.depth = calls.depth;
                start.frames = *call_mark;
                start.line = running.line;
                start.dispatching = true;
                running.command = *p;
                r.handler();
                start.dispatching = false;
                finish_statement(temps_held);
            } else if (*p != '\'') {
                execute(p, start);
            }
            p = running.next;
        }
        if (p[0] == 0 && p[1] == 0) return nullptr;
#ifdef __EMSCRIPTEN__
        if (--statements_left == 0) return p;
#endif
    }
}

// In the browser run_from is called through a pointer, so that the build's
// optimiser, which puts a function called from one place into its caller,
// keeps it a function of its own: a new call then finds the optimised code.
#ifdef __EMSCRIPTEN__
static uint8_t* (*volatile const run_statements_from)(uint8_t*, StatementStart&) = run_from;
#else
static constexpr uint8_t* (*run_statements_from)(uint8_t*, StatementStart&) = run_from;
#endif

// The FUNCTION bodies running, as they were when a statement loop began.
// Every unwind that reaches a statement loop puts them back, so a body left
// by an error or a break counts no more (see call_user_function).
namespace {
struct BodiesRunning {
    int count;
    uint32_t body;
};

BodiesRunning bodies_running() { return BodiesRunning{calls.function_bodies, *statement_hooks.body_number}; }

void put_back(const BodiesRunning& bodies) {
    calls.function_bodies = bodies.count;
    *statement_hooks.body_number = bodies.body;
}
}  // namespace

// The statement recovery point: a trapped error resumes after the statement
// it stopped, with calls.depth as it was when that statement began.  The
// recovery point is set up once per loop, not per statement, so a statement
// that runs without an error pays nothing for it.
void run_statements(uint8_t* p) {
    NamingLine own_lines(nullptr);
    output_to_terminal = platform_is_terminal();
    const BodiesRunning bodies = bodies_running();
    StatementStart start{};
    p = skip_spaces(p);
    for (;;) {
        try {
            while ((p = run_statements_from(p, start))) {
            }
            return;
        } catch (StatementUnwind&) {
            put_back(bodies);
            if (!start.dispatching) throw;
            // Calls set up by the failed statement are abandoned with it, and a
            // line it was reading from (DATA, a CASE) is no longer the current one.
            statement_hooks.abandon_calls(start.frames, start.depth);  // calls.depth back too
            running.line = start.line;
            error_state.named_line = nullptr;  // this loop's own lines, as own_lines set
            statement_hooks.release_temps();
        } catch (RestartUnwind&) {
            // A program started inside a FUNCTION body runs from this loop once
            // the loops of every FUNCTION body have been left.
            put_back(bodies);
            if (!start.dispatching || statement_hooks.in_function_body()) throw;
            error_state.named_line = nullptr;
            running.next = ProgramMemory;
        } catch (...) {
            put_back(bodies);
            throw;
        }
        start.dispatching = false;
        finish_statement();
        p = running.next;
        if (p[0] == 0 && p[1] == 0) return;
    }
}

// The rest of a statement as the user typed it: keyword codes (inside a
// statement always TokenTable rows) are spelled out as a listing spells them,
// so the message shows "+" rather than the code byte that stands for it.
static const char* spelled_out(const uint8_t* p) {
    static char text[MAX_LINE_LENGTH * 16];
    size_t n = 0;
    for (; *p && n + 16 < sizeof text; ++p) {
        const KeywordEntry* row = token_row(*p);
        if (!row) {
            text[n++] = static_cast<char>(*p);
            continue;
        }
        for (const char* k = row->name; *k; ++k) {
            char c = *k;
            if (option.letter_case == CASE_LOWER && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
            if (option.letter_case == CASE_UPPER && c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
            text[n++] = c;
        }
    }
    text[n] = 0;
    return text;
}

uint8_t* expect_statement_end_after_spaces(uint8_t* p) {
    p = skip_spaces(p);
    if (*p != 0 && *p != '\'') signal_error("Unexpected text: $", spelled_out(p));
    return p;
}

uint8_t* match_word(uint8_t* p, const char* word) {
    p = skip_spaces(p);
    for (; *word; ++word, ++p)
        if (FOLD_TABLE[*p] != FOLD_TABLE[static_cast<uint8_t>(*word)]) return nullptr;
    if (*p != ' ' && *p != ',' && *p != '\'' && *p != 0) return nullptr;
    return skip_spaces(p);
}

int line_ordinal(const uint8_t* target) {
    int ordinal = 0;
    for (const uint8_t* p = ProgramMemory; *p == MARK_LINE_START; p = end_of_stored_line(p)) {
        if (p > target) break;
        ++ordinal;
    }
    return ordinal;
}
void cmd_nothing() {}
