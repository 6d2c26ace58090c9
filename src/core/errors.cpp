// signal_error: record the error, then unwind quietly when trapped or report
// it and unwind to the prompt.
#include "core/errors.h"

#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"

// Records an error and leaves the failing code by exception. The raising helpers all end in
// signal_error_with, which fills error_state first and then looks at the trap count: nonzero
// throws StatementUnwind with nothing printed, zero prints the report and throws PromptUnwind. The
// setters further down change parts of that same state between errors.
ErrorState error_state;
int errors_reported;
void (*error_line_reported)(uint8_t* line);

static void print_number(int64_t n) {
    char digits[24];
    char* d = digits + sizeof digits;
    *--d = 0;
    // The sign is dropped in unsigned arithmetic, because negating the most negative int64_t as a
    // signed value would overflow.
    uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Digits are written backwards from the end of the buffer; testing after the first digit makes
    // 0 print as "0".
    do *--d = static_cast<char>('0' + u % 10);
    while ((u /= 10) != 0);
    if (n < 0) *--d = '-';
    console_put_string(d);
}

static void print_template(const char* message, const ErrorArg* args, int count, bool literal) {
    int next = 0;
    for (const char* p = message; *p; ++p) {
        char c = *p;
        // The argument's kind picks the output format, not which of the three characters stands
        // there. Once the arguments run out, further placeholder characters print as themselves,
        // so args is never read past count.
        bool placeholder = !literal && (c == '$' || c == '@' || c == '%') && next < count;
        if (!placeholder) {
            console_put_char(static_cast<uint8_t>(c));
            continue;
        }
        const ErrorArg& a = args[next++];
        if (a.kind == ErrorArg::text) console_put_string(a.s ? a.s : "");
        else if (a.kind == ErrorArg::character) console_put_char(static_cast<uint8_t>(a.n));
        else print_number(a.n);
    }
}

// The report names the stored line: "[ordinal] listed text".
static void print_failing_line(uint8_t* failing) {
    // The position may lie anywhere inside the line, so its start is found before listing and
    // numbering it.
    uint8_t* line = start_of_line_containing(failing);
    char text[LISTING_TEXT_SIZE];
    line_to_text(line, text);
    const char* shown = text;
    while (*shown == ' ') ++shown;
    console_put_char('[');
    print_number(line_ordinal(line));
    console_put_string("] ");
    console_put_string(shown);
    console_put_string("\r\n");
    if (error_line_reported) error_line_reported(line);
}

// A program file that fails to load names the line of the file that stopped
// it, the way a failing program line is shown.
static void print_load_position() {
    console_put_string("In ");
    console_put_string(loading_file_name);
    console_put_string(", line ");
    print_number(replacing_line_number);
    console_put_string("\r\n");
}

void signal_error_with(uint8_t* line, const char* message, const ErrorArg* args, int count, bool literal) {
    if (error_state.number == 0) error_state.number = 16;
    std::strncpy(error_state.message, message, MAX_ERROR_MESSAGE);
    // strncpy leaves no terminator when the message fills all 255 characters.
    error_state.message[MAX_ERROR_MESSAGE] = 0;
    // Any nonzero count traps, -1 as well as n > 0. The count is not lowered here;
    // count_skipped_statement does that.
    if (error_state.trap_count != 0) throw StatementUnwind{};

    if (console_column > 1) console_put_string("\r\n");
    if (line) print_failing_line(line);
    if (replacing_line_number > 0 && loading_file_name) print_load_position();
    console_put_string("Error");
    if (*message) {
        console_put_string(": ");
        print_template(message, args, count, literal);
        console_put_string("\r\n");
    }
    // Trapped errors have already left above, so they are not counted.
    ++errors_reported;
    throw PromptUnwind{};
}

void reset_error_state() {
    // named_line is left alone: a living NamingLine set it and puts the old value back itself.
    error_state.trap_count = 0;
    error_state.number = 0;
    error_state.message[0] = 0;
}

void set_error_trapping(int32_t trap_count) { error_state.trap_count = trap_count; }

// The whole struct is copied back, trap count and named line included.
void restore_error_state(const ErrorState& saved) { error_state = saved; }

void forget_error() {
    // Trapping stays as it was; with the number at 0 again, the next error without a library
    // number gets 16.
    error_state.number = 0;
    error_state.message[0] = 0;
}

// In literal mode no placeholder is looked for, so the null argument list is never read.
void signal_error_literal(const char* message) { signal_error_with(line_for_errors(), message, nullptr, 0, true); }

void signal_error_literal_at(uint8_t* line, const char* message) { signal_error_with(line, message, nullptr, 0, true); }

// signal_error keeps a number that is already set, so ZV.Errno shows the
// library's number rather than the generic 16.
void signal_library_error(int number, const char* text) {
    error_state.number = number;
    signal_error_literal(text);
}

void not_built_yet() { signal_error("Not available in this version"); }

void syntax_error() { signal_error("Syntax error"); }
