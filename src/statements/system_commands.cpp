// Facts about the console, the last error and the command line (ZV.HRes,
// ZV.VRes, ZV.Errno, ZV.ErrMsg$, ZV.Device$, ZV.CmdLine$), host commands (SYSTEM, CLS) and console control
// (CURSOR, COLOUR or COLOR, SETTITLE).
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "expr/expr.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "statements/statements.h"

// The process command line as one text, the way a Windows program receives
// it: the words joined by single spaces, a word holding a space or a tab (or
// none at all) in quote marks.  The longest ZV.CmdLine$ can return is 254
// characters, so anything beyond a few times that is never looked at.
static char command_line[1024];

static void append_word(size_t* at, const char* word) {
    bool quote = word[0] == 0 || std::strpbrk(word, " \t") != nullptr;
    int n = std::snprintf(command_line + *at, sizeof command_line - *at, "%s%s%s%s", *at ? " " : "",
                          quote ? "\"" : "", word, quote ? "\"" : "");
    if (n > 0) *at += static_cast<size_t>(n);
    if (*at >= sizeof command_line) *at = sizeof command_line - 1;
}

void set_command_line(int argc, char** argv) {
    size_t at = 0;
    command_line[0] = 0;
    for (int i = 0; i < argc && argv[i]; ++i) append_word(&at, argv[i]);
}

// The command line less the program name: a quoted name runs to its closing
// quote mark, any other to the first space or tab; the spaces and tabs after
// it go too.
static const char* arguments_of_command_line() {
    const char* p = command_line;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}


void fn_zv_cmdline_s() { return_text_upto(arguments_of_command_line(), 254); }
void fn_zv_device_s() { return_text_upto("DOS", 3); }


void fn_zv_errno() { return_integer(error_state.number); }
void fn_zv_errmsg_s() { return_text_upto(error_state.message, MAX_ERROR_MESSAGE); }

// The window may have been resized since the last prompt.
void fn_zv_hres() {
    console_refresh_size();
    return_integer(console_last_column);
}

void fn_zv_vres() {
    console_refresh_size();
    return_integer(console_last_row);
}

static void run_host_command(const char* command) {
    int status = platform_run_command(command);
    if (status == COMMAND_NOT_AVAILABLE) not_built_yet();
    if (status != 0) signal_error("Command could not be run");
}

void cmd_system() { run_host_command(get_zstring(running.arguments)); }

void cmd_cls() {
    expect_statement_end(running.arguments);
    run_host_command("CLS");
}

// CURSOR x, y and COLOUR fg, bg: two arguments and the comma between them.
static void split_pair(SpanList& pair) {
    split_spans(pair, running.arguments, 3, ",");
    if (pair.count != 3) signal_error("Syntax");
}

// A coordinate beyond the int range lies outside every window, like any other
// position the console cannot show.
static int clamp_coordinate(int64_t v) {
    if (v < -1) return -1;
    if (v > 1 << 30) return 1 << 30;
    return static_cast<int>(v);
}

void cmd_cursor() {
    SpanList pair;
    split_pair(pair);
    int64_t y = get_integer(pair.entry[2]);
    int64_t x = get_integer(pair.entry[0]);
    console_set_cursor(clamp_coordinate(x), clamp_coordinate(y));
}

void cmd_colour() {
    SpanList pair;
    split_pair(pair);
    int foreground = get_integer_in_range(pair.entry[0], 0, 15);
    int background = get_integer_in_range(pair.entry[2], 0, 15);
    console_set_colour(foreground, background);
}

void cmd_settitle() { platform_set_title(get_zstring(running.arguments)); }
