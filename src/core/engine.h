// The statement loop, the execution state every handler shares, the run-state
// resets and the helpers almost every command uses.
#pragma once
#include <cstdint>

// Execution state.
extern uint8_t* current_line;          // MARK_LINE_START of the running program line; null when typed
extern uint8_t* next_statement;        // where the loop continues after this statement
extern uint8_t* statement_arguments;   // text after the command code, spaces skipped
extern uint8_t current_command_code;
extern int call_depth;                 // SUB, FUNCTION and GOSUB nesting; 0 at the prompt
extern uint8_t* resume_point;          // where CONTINUE resumes; null when it cannot
extern int trace_enabled;

constexpr int RECENT_LINES = 128;
extern uint8_t* recent_lines[RECENT_LINES];
extern int recent_lines_next;

// Process-wide flags reaching the prompt from anywhere.
extern volatile int break_requested;   // set by Ctrl-C / Ctrl-Break only
extern int quit_requested;
extern int prompt_sub_running;

// Runs statements from `start` until two 0x00 bytes at a statement boundary.
// Re-entered for the body of a user FUNCTION.
void run_statements(uint8_t* start);

// Unwinds to the prompt when a break was requested.
void check_break();
// Skips spaces; the text must end there (0x00 or a comment), else
// "Unexpected text: $".  Returns the position reached.
uint8_t* expect_statement_end(uint8_t* p);
// Matches a plain-text word in capitals followed by a space, comma, comment or
// the end; returns the position after it and its spaces, or null.
uint8_t* match_word(uint8_t* p, const char* word);
// 1-based position of the stored line holding p; 0 for an empty program.
int line_ordinal(const uint8_t* p);

void reset_loop_stacks();
void reset_run_state();
void full_reset();

// Unwind to the prompt without a message (END, NEW, QUIT, break).
[[noreturn]] void unwind_to_prompt();

// Command handlers of the engine.
void cmd_run();
void cmd_continue();
void cmd_end();
void cmd_quit();
void cmd_clear();
void cmd_tron();
void cmd_troff();
void cmd_trace();
void cmd_nothing();  // DATA, REM, END SELECT, ENDIF, END IF
