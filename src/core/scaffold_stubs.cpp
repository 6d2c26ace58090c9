// Scaffolding while the modules are built side by side: a weak stand-in for
// every routine another module offers, so the tree links before all of them
// exist.  Each real definition replaces its stand-in at link time.  This file
// goes away once every module has landed.
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "io/files.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "statements/statements.h"
#include "vars/vars.h"

#define WEAK __attribute__((weak))
[[noreturn]] static void missing(const char* what) {
    std::fprintf(stderr, "scaffold: %s is not built yet\n", what);
    std::abort();
}

// platform
WEAK void platform_init() {}
WEAK void platform_install_break_handler(void (*)()) {}
WEAK void platform_restore() {}
WEAK bool platform_is_terminal() { return false; }
WEAK void out_byte(uint8_t c) { std::fputc(c, stdout); }
WEAK void out_bytes(const char* p, size_t n) { std::fwrite(p, 1, n, stdout); }
WEAK void out_flush() { std::fflush(stdout); }
WEAK bool out_pending() { return false; }
// Blocks in getchar whatever the argument says. EOF becomes KEY_END_OF_INPUT, the value
// console_read_key tests for.
WEAK KeyEvent platform_read_key(bool) {
    int c = std::getchar();
    return KeyEvent{c == EOF ? KEY_END_OF_INPUT : c, 0};
}
WEAK KeyEvent platform_poll_key() { return KeyEvent{KEY_NONE, 0}; }
WEAK void platform_window_size(int* c, int* r) { *c = 80, *r = 25; }
WEAK void platform_move_cursor(int, int) {}
WEAK void platform_show_cursor(bool) {}
WEAK void platform_set_colour(int, int) {}
WEAK void platform_clear_screen() {}
WEAK void platform_set_title(const char*) {}
WEAK int platform_run_command(const char*) { return 0; }
WEAK int platform_run_program(const char* const*) { return -1; }
WEAK int64_t platform_milliseconds() { return 0; }
WEAK void platform_sleep_ms(int) {}
WEAK void platform_exit(int status) { std::fflush(stdout); std::exit(status); }

// console
WEAK int console_column;
// Zero-based limits: 79 and 24 are the last positions of the 80 by 25 window that
// platform_window_size reports.
WEAK int console_last_column = 79;
WEAK int console_last_row = 24;
WEAK uint8_t tab_width = 4;
WEAK uint8_t InputBuffer[INPUT_BUFFER_SIZE];
WEAK void console_put_char(uint8_t c) {
    out_byte(c);
    // Only printable ASCII advances the column. A tab or a byte from 0x80 up is written but leaves
    // the count as it was.
    if (c >= 0x20 && c <= 0x7E) ++console_column;
    else if (c == 13 || c == 10) console_column = 1;
}
WEAK void console_put_string(const char* s) {
    while (*s) console_put_char(static_cast<uint8_t>(*s++));
}
WEAK void put_counted_string(const uint8_t* s, int) {
    // s[0] holds the length and the text starts at s[1], so the bytes 3, 'a', 'b', 'c' print "abc"
    // and a zero byte inside the text does not stop it. The int counter can pass 255, so the
    // longest string still ends the loop.
    for (int i = 1; i <= s[0]; ++i) console_put_char(s[i]);
}
WEAK void console_refresh_size() {}
WEAK void console_set_cursor(int, int) {}
WEAK void console_set_colour(int, int) {}
WEAK int scan_to_key(int) { return -1; }
WEAK int translate_key() { return platform_read_key(true).ch; }
WEAK int console_read_key() {
    int c = translate_key();
    if (c == KEY_END_OF_INPUT) {
        // The flag is set before the throw, so whoever catches PromptUnwind can already see that
        // input has ended. Callers therefore never receive KEY_END_OF_INPUT.
        quit_requested = 1;
        throw PromptUnwind{};
    }
    // A line feed from stdin counts as Enter, so read_line has only 13 to test for.
    return c == 10 ? 13 : c;
}
WEAK int console_poll_key() { return -1; }
WEAK void read_line(int, uint8_t* buffer) {
    int n = 0;
    for (;;) {
        int c = console_read_key();
        if (c == 13) break;
        // The buffer must hold 256 bytes: up to 255 characters and the final zero. Further
        // characters are still read, but dropped, until Enter. If input ends first, the exception
        // leaves the buffer without its zero.
        if (n < 255) buffer[n++] = static_cast<uint8_t>(c);
    }
    buffer[n] = 0;
    console_put_string("\r\n");
}

// tokeniser
WEAK uint8_t TokenBuffer[TOKEN_BUFFER_SIZE];
WEAK void encode_line(EncodeMode) { missing("encode_line"); }

// memory
WEAK void heap_init() {}
WEAK uint8_t* heap_alloc(size_t) { missing("heap_alloc"); }
WEAK void heap_free(void*) {}
WEAK size_t heap_used_bytes() { return 0; }
WEAK uint8_t* alloc_temp(size_t) { missing("alloc_temp"); }
WEAK uint8_t* alloc_temp_string() { missing("alloc_temp_string"); }
WEAK void free_temp(void*) {}
WEAK void release_temp() {}
WEAK bool temp_in_use;
WEAK void check_variable_space(size_t) {}

// expressions
WEAK EvalRegisters regs;
WEAK uint8_t* evaluate_expression(uint8_t*, double*, int64_t*, CountedString**, uint8_t*, bool) {
    missing("evaluate_expression");
}
WEAK void* evaluate_value(uint8_t*, uint8_t*) { missing("evaluate_value"); }
WEAK double get_float(uint8_t*) { missing("get_float"); }
WEAK int64_t get_integer(uint8_t*) { missing("get_integer"); }
WEAK int32_t get_integer_in_range(uint8_t*, int32_t, int32_t) { missing("get_integer_in_range"); }
WEAK CountedString* get_string(uint8_t*) { missing("get_string"); }
WEAK char* get_zstring(uint8_t*) { missing("get_zstring"); }
WEAK int64_t float_to_integer(double) { missing("float_to_integer"); }
WEAK int32_t float_to_int32(double) { missing("float_to_int32"); }
WEAK uint8_t* find_closing_bracket(uint8_t*) { missing("find_closing_bracket"); }
WEAK void to_counted_string(uint8_t*) { missing("to_counted_string"); }
WEAK void to_zstring(uint8_t*) { missing("to_zstring"); }
WEAK void copy_counted_string(CountedString*, const CountedString*) { missing("copy_counted_string"); }
WEAK void append_counted_string(CountedString*, const CountedString*) { missing("append_counted_string"); }
WEAK void split_arguments(uint8_t**, int, uint8_t*, uint8_t**, int*, const char*) { missing("split_arguments"); }
WEAK int compare_operands() { missing("compare_operands"); }
WEAK int compare_strings(const CountedString*, const CountedString*) { missing("compare_strings"); }
// Writes decimal whatever the last argument is. The longest result, -9223372036854775808, takes 20
// characters and a zero, within the 24 bytes `out` must offer.
WEAK void integer_to_text(char* out, int64_t v, int) { std::snprintf(out, 24, "%lld", static_cast<long long>(v)); }
WEAK void format_integer(char*, int64_t, int8_t, int, int) { missing("format_integer"); }
WEAK void format_float(char*, double, int, int, char) { missing("format_float"); }

// variables
WEAK VariableEntry VariableTable[MAX_VARIABLES];
WEAK int variable_count;
WEAK int found_variable;
WEAK int option_base;
WEAK bool option_explicit;
WEAK uint8_t option_default_type = TYPE_FLOAT;
WEAK bool dim_used;
WEAK void* locate_variable(uint8_t*, unsigned, uint8_t) { missing("locate_variable"); }
WEAK void release_variables(int) {}
WEAK uint8_t* skip_variable_reference(uint8_t*) { missing("skip_variable_reference"); }

// flow
WEAK void start_timer_and_random() {}
WEAK void seed_random(int64_t) {}

// files
WEAK int file_read_char(int) { return console_read_key(); }
WEAK void file_write_char(int, uint8_t c) { console_put_char(c); }
WEAK bool file_at_eof(int) { return false; }
WEAK void close_all_files() {}
WEAK void file_open(const char*, const char*, int) { missing("file_open"); }
WEAK void file_close(int) {}
WEAK int find_free_file_number() { return 1; }
WEAK int check_io_error() { return 0; }
WEAK void raise_io_error(int) { missing("raise_io_error"); }

// listing
#include "core/listing.h"
WEAK uint8_t* line_to_text(const uint8_t*, char*) { missing("line_to_text"); }
WEAK uint8_t* start_of_line_containing(uint8_t* p) { return p; }
