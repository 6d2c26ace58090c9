// The one error routine and the error state behind ZV.Errno and ZV.ErrMsg$.
//
// signal_error never returns: it records the error and unwinds with a C++
// exception, either to the statement recovery point (error trapping on) or,
// after printing the report, to the prompt recovery point.
#pragma once
#include <cstdint>

#include "console/console.h"  // PromptUnwind, thrown to reach the prompt loop
#include "core/engine.h"     // running.line, the line a report names
// Thrown to reach the statement loop's recovery point (trapped errors).
struct StatementUnwind {};
// Thrown when a program is started (RUN, LOAD with R) from inside a FUNCTION
// body: the FUNCTIONs' statement loops are abandoned, and the outermost loop
// runs the program from its first line.
struct RestartUnwind {};

constexpr int MAX_ERROR_MESSAGE = 255;

// The error state behind ZV.Errno, ZV.ErrMsg$ and ON ERROR.  Written here
// only: by signal_error and the setters below.
struct ErrorState {
    int32_t number;                        // ZV.Errno: 16, or the C library's number
    char message[MAX_ERROR_MESSAGE + 1];   // ZV.ErrMsg$
    int32_t trap_count;                    // 0 off, -1 IGNORE, n > 0 SKIP n
    uint8_t* named_line;                   // set by NamingLine; null: the running line
};
extern ErrorState error_state;
// ON ERROR: trapping as `trap_count` says (0 ends it).
void set_error_trapping(int32_t trap_count);
// ON ERROR without ABORT: the last error is forgotten.
void forget_error();
// Puts back a state saved before a quiet attempt (the editor's store).
void restore_error_state(const ErrorState& saved);
// A statement ended under ON ERROR SKIP n: one fewer left to skip.
inline void count_skipped_statement() {
    if (error_state.trap_count > 0) --error_state.trap_count;
}
// How many errors have been reported (printed and unwound to the prompt).
extern int errors_reported;

// One argument for a template placeholder: "$" text, "@" one character,
// "%" a 64-bit integer.
struct ErrorArg {
    enum Kind : uint8_t { text, character, number } kind;
    const char* s = nullptr;
    int64_t n = 0;
    ErrorArg(const char* t) : kind(text), s(t) {}
    ErrorArg(char c) : kind(character), n(static_cast<uint8_t>(c)) {}
    ErrorArg(unsigned char c) : kind(character), n(c) {}
    ErrorArg(int v) : kind(number), n(v) {}
    ErrorArg(long v) : kind(number), n(v) {}
    ErrorArg(long long v) : kind(number), n(v) {}
    ErrorArg(unsigned v) : kind(number), n(v) {}
    ErrorArg(unsigned long v) : kind(number), n(static_cast<int64_t>(v)) {}
};

// `line` is the stored line the report names (null: none).
[[noreturn]] void signal_error_with(uint8_t* line, const char* message, const ErrorArg* args, int count,
                                    bool literal);

// Raises a templated message naming the stored line `line` (null: no line);
// arguments fill "$", "@" and "%" in order.
template <typename... Args>
[[noreturn]] void signal_error_at(uint8_t* line, const char* message, Args... args) {
    const ErrorArg list[] = {ErrorArg(args)..., ErrorArg("")};
    signal_error_with(line, message, list, sizeof...(Args), false);
}

// The line a report names: the running line, unless a NamingLine says
// otherwise.
inline uint8_t* line_for_errors() { return error_state.named_line ? error_state.named_line : running.line; }

// While one lives, errors name `line` instead of the running line: the DATA
// line READ takes its items from, the CASE line whose tests run, a
// definition's line while its header is read.  A statement loop (a FUNCTION
// body) names its own lines again while it runs.
struct NamingLine {
    uint8_t* saved;
    explicit NamingLine(uint8_t* line) : saved(error_state.named_line) { error_state.named_line = line; }
    ~NamingLine() { error_state.named_line = saved; }
    NamingLine(const NamingLine&) = delete;
    NamingLine& operator=(const NamingLine&) = delete;
};

// Raises a templated message naming the running line (or a NamingLine's).
template <typename... Args>
[[noreturn]] void signal_error(const char* message, Args... args) {
    const ErrorArg list[] = {ErrorArg(args)..., ErrorArg("")};
    signal_error_with(line_for_errors(), message, list, sizeof...(Args), false);
}
// Raises a message whose "$", "@" and "%" are ordinary characters (ERROR's
// text, the C library's error texts), naming the running line or `line`.
[[noreturn]] void signal_error_literal(const char* message);
[[noreturn]] void signal_error_literal_at(uint8_t* line, const char* message);
// A C library error: ZV.Errno becomes `number` and the message its text.
[[noreturn]] void signal_library_error(int number, const char* text);

// No error recorded, trapping off.
void reset_error_state();

// Handler of keyword rows whose feature is not built yet.
void not_built_yet();
// Handler of the keyword rows that never begin a statement or an operand.
void syntax_error();

// Told the stored line a reported error names (the full-screen editor opens
// there); installed by app, may be null.
extern void (*error_line_reported)(uint8_t* line);
