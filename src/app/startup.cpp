// Start-up and the prompt loop, the place every error, break, END, NEW and
// QUIT returns to.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expression_cache.h"
#include "flow/flow.h"
#include "io/filesystem.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "statements/statements.h"
#include "vars/vars.h"

static char** process_argv;
static int process_argc;
// ZV.PROMPT is running: an error inside it must not start it again.
static int prompt_sub_running;

static void request_break() { break_requested = 1; }

static void print_banner() {
    console_put_string(VERSION_LINE);
    console_put_string("\r\n");
    console_put_string("A structured BASIC interpreter. To leave, type QUIT or press Ctrl-D.\r\n");
    console_put_string("\r\n");
}

// A file the user named that cannot be opened is told on standard error.
static bool can_open(const char* name, bool named_by_user) {
    errno = 0;
    FILE* f = std::fopen(name, "rb");
    if (!f) {
        if (named_by_user) std::fprintf(stderr, "zorvan: cannot open %s: %s\n", name, std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

// The first candidate that opens and loads at least one line is the start-up
// program.  A load error is reported and ends the search.
static bool load_startup_program() {
    const char* candidates[3];
    int n = 0;
    if (process_argc > 1) candidates[n++] = process_argv[1];
    candidates[n++] = "AUTORUN.BAS";
    candidates[n++] = "C:\\AUTORUN.BAS";
    for (int i = 0; i < n; ++i) {
        if (!can_open(candidates[i], process_argc > 1 && i == 0)) continue;
        load_program(candidates[i]);
        if (!program_is_empty()) return true;
    }
    return false;
}

// ZVDIR may be quoted: a leading quote goes, and then a trailing one.
static void change_to_zvdir() {
    const char* value = std::getenv("ZVDIR");
    if (!value) return;
    char dir[4096];
    std::snprintf(dir, sizeof dir, "%s", value);
    char* d = dir;
    if (*d == '"') {
        ++d;
        size_t len = std::strlen(d);
        if (len > 0 && d[len - 1] == '"') d[len - 1] = 0;
    }
    if (chdir(d) != 0) {
        // a directory that cannot be entered is ignored
    }
}

// A script run (--run) leaves the screen and the title alone and shows no
// banner.
static void start_up(bool interactive) {
    install_hooks();
    ProgramMemory[0] = ProgramMemory[1] = ProgramMemory[2] = 0;  // the title is set below
    tab_width = 4;
    heap_init();
    console_refresh_size();
    if (interactive) {
        platform_set_title("Zorvan - Untitled");
        platform_run_command("CLS");
        print_banner();
    }
    set_error_trapping(0);
    prepare_keyword_tables();
    full_reset();
    platform_install_break_handler(request_break);
    start_timer_and_random();
}

static bool prompt_sub_exists() {
    static const uint8_t name[] = "ZV.PROMPT";
    return lookup_routine(name, ROUTINE_SUB) >= 0;
}

static void show_prompt() {
    if (!prompt_sub_running && prompt_sub_exists()) {
        prompt_sub_running = 1;
        static const char statement[] = "ZV.PROMPT";
        std::memcpy(InputBuffer, statement, sizeof statement);
        encode_line(EncodeMode::immediate);
        set_running_line(nullptr);
        run_statements(TokenBuffer);
    } else {
        console_put_string("> ");
    }
    prompt_sub_running = 0;
}

// True while the prompt waits for a line: a Ctrl-C there interrupts nothing
// that CONTINUE could resume.
static bool reading_prompt_line;

static void prompt_once() {
    reading_prompt_line = false;
    console_refresh_size();
    break_requested = 0;
    retire_typed_line();
    release_temp();
    release_erased_variables();  // a statement left by an error inside a FUNCTION
    no_compiled_expression_running();
    set_running_line(nullptr);
    if (console_column > 1) console_put_string("\r\n");
    index_routines(false);
    show_prompt();
    reading_prompt_line = true;
    read_command_line(InputBuffer);
    reading_prompt_line = false;
    if (InputBuffer[0] == 0) return;
    encode_line(EncodeMode::immediate);
    set_running_line(nullptr);
    run_statements(TokenBuffer);
}

// Everything that unwinds to the prompt lands here.
static void return_to_prompt() {
    if (quit_requested) platform_exit(0);
    bool interrupted_prompt = prompt_sub_running || reading_prompt_line;
    reading_prompt_line = false;
    // ZV.PROMPT and the wait for a line interrupt nothing of the user's: what
    // CONTINUE would resume stays as it was.  A statement interrupted in a
    // typed line cannot be resumed (the line that holds CONTINUE overwrites
    // it), nor one inside a FUNCTION body (its caller's expression is gone).
    if (!interrupted_prompt) {
        bool in_program = running.next >= ProgramMemory && running.next < ProgramMemory + PROGRAM_MEMORY_SIZE;
        keep_resume_point(in_program);
    }
    TokenBuffer[0] = 0;
}

// The status a script run ends with: 1 after an error reported, 130 after
// Ctrl-C, else 0 (END, QUIT, the last line, the end of input).
static int script_status() {
    if (quit_requested) return 0;
    if (errors_reported > 0) return 1;
    if (break_requested || console_break_key) return 130;
    return 0;
}

// zorvan --run FILE [ARGS...]: the program runs once, with standard input
// left to its INPUT, and the process ends when it stops.  The directory
// stays the one the script was started from (no ZVDIR).
static int run_script(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "zorvan: --run needs a program file (zorvan --help)\n");
        return 2;
    }
    // ZV.CmdLine$ is FILE and ARGS: the "program name" it drops is argv[0].
    argv[1] = argv[0];
    set_command_line(argc - 1, argv + 1);
    platform_init();
    start_up(false);
    char name[MAX_FILE_NAME];
    std::snprintf(name, sizeof name, "%s", argv[2]);
    add_default_extension(name, sizeof name);
    if (!can_open(name, true)) return 1;
    try {
        load_program(name);
        reset_run_state();
        index_routines(true);
        run_statements(ProgramMemory);
    } catch (PromptUnwind&) {
    } catch (StatementUnwind&) {
    }
    platform_exit(script_status());
}

int zorvan_main(int argc, char** argv) {
    int status = handle_sole_option(argc, argv);
    if (status >= 0) return status;
    if (is_run_option(argc, argv)) return run_script(argc, argv);
    set_command_line(argc, argv);
    process_argc = argc;
    process_argv = argv;
    platform_init();
    start_up(true);
    bool loaded = false;
    try {
        loaded = load_startup_program();
    } catch (PromptUnwind&) {
        return_to_prompt();
    }
    change_to_zvdir();
    try {
        if (loaded) {
            reset_run_state();
            index_routines(true);
            run_statements(ProgramMemory);
        }
    } catch (PromptUnwind&) {
        return_to_prompt();
    }
    for (;;) {
        try {
            prompt_once();
        } catch (PromptUnwind&) {
            return_to_prompt();
        } catch (StatementUnwind&) {
            // A trapped error outside any statement (a typed line too long
            // while ON ERROR is in force): there is no statement to go on
            // after, so the typed line is dropped and the prompt comes again.
        }
    }
}
