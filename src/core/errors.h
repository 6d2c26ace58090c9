// The one error routine and the error state behind ZV.Errno and ZV.ErrMsg$.
//
// signal_error never returns: it records the error and unwinds with a C++
// exception, either to the statement recovery point (error trapping on) or,
// after printing the report, to the prompt recovery point.
#pragma once
#include <cstdint>

#include "console/console.h"  // PromptUnwind, thrown to reach the prompt loop
// Thrown to reach the statement loop's recovery point (trapped errors).
struct StatementUnwind {};
// Thrown when a program is started (RUN, LOAD with R) from inside a FUNCTION
// body: the FUNCTIONs' statement loops are abandoned, and the outermost loop
// runs the program from its first line.
struct RestartUnwind {};

constexpr int MAX_ERROR_MESSAGE = 255;

extern int32_t error_number;
extern char error_message[MAX_ERROR_MESSAGE + 1];
extern int32_t error_trap_count;  // 0 off, -1 IGNORE, n > 0 SKIP n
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

[[noreturn]] void signal_error_with(const char* message, const ErrorArg* args, int count, bool literal);

// Raises a templated message; arguments fill "$", "@" and "%" in order.
template <typename... Args>
[[noreturn]] void signal_error(const char* message, Args... args) {
    const ErrorArg list[] = {ErrorArg(args)..., ErrorArg("")};
    signal_error_with(message, list, sizeof...(Args), false);
}
// Raises a message whose "$", "@" and "%" are ordinary characters (ERROR's
// text, the C library's error texts).
[[noreturn]] void signal_error_literal(const char* message);

// No error recorded, trapping off.
void reset_error_state();

// Handler of keyword rows whose feature is not built yet.
void not_built_yet();
// Handler of the keyword rows that never begin a statement or an operand.
void syntax_error();

// Told the stored line a reported error names (the full-screen editor opens
// there); installed by app, may be null.
extern void (*error_line_reported)(uint8_t* line);
