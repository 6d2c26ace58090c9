// The command line's options: --help and --version, each only as the sole
// argument (any other first argument is a program file, whatever its name),
// and --run FILE [ARGS...], which the start-up turns into a script run.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "core/version.h"

#ifndef ZORVAN_DOC_DIR
// Must stay a string literal, because USAGE joins it to its neighbours at compile time.
#define ZORVAN_DOC_DIR "/usr/local/share/doc/zorvan"
#endif

// The extern declaration in app.h gives this const external linkage; without that include it would
// be local to this file.
const char* const VERSION_LINE = "DOS Zorvan Ver " ZORVAN_VERSION;

namespace {

// The exit statuses promised here come from script_status in startup.cpp, so change the two
// together.
const char USAGE[] =
    "Usage: zorvan [FILE]\n"
    "       zorvan --run FILE [ARGS...]\n"
    "       zorvan --help | --version\n"
    "\n"
    "Zorvan is an interactive interpreter for a structured BASIC.  With FILE it\n"
    "loads and runs that program (\".bas\" is added to a name without a dot),\n"
    "else AUTORUN.BAS if there is one, and then shows the prompt.  QUIT or\n"
    "Ctrl-D at an empty prompt leaves it.\n"
    "\n"
    "  --run FILE [ARGS...]  run FILE as a script: no banner, no prompt; the\n"
    "                        exit status is 0 after END, QUIT or the last line,\n"
    "                        1 after an error, 130 after Ctrl-C.  ZV.CmdLine$\n"
    "                        holds FILE and ARGS.\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "Environment:\n"
    "  ZVDIR       directory to change to at start-up (not with --run)\n"
    "  ZVEDITOR    the external editor of WEDIT (else VISUAL, EDITOR, vi)\n"
    "  ZVCOLOURS   the seven colours of the full-screen editor\n"
    "  ZVCOMn      the device serial port COMn opens (else /dev/ttyS<n-1>)\n"
    "  ZVCHARSET   UTF-8: text passes to the terminal as UTF-8; otherwise\n"
    "              strings are code page 437\n"
    "\n"
    "The prompt keeps the lines typed at it in ~/.zorvan_history (Up, Down).\n"
    "The language reference: man zorvan, and README.md in " ZORVAN_DOC_DIR ".\n";

}  // namespace

// zorvan_main asks this before platform_init, hence plain stdio; any result of 0 or more ends the
// process with that status.
int handle_sole_option(int argc, char** argv) {
    // argc counts the program name: `zorvan --help x` has 3, so --help is then taken as a program
    // file.
    if (argc != 2) return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", VERSION_LINE);
        return 0;
    }
    return -1;
}

// The count is tested first so that strcmp never gets a null argv[1]. `--run` without a file (argc
// 2) also passes; run_script rejects it with status 2.
bool is_run_option(int argc, char** argv) { return argc >= 2 && std::strcmp(argv[1], "--run") == 0; }
