// The process entry: start-up and the prompt loop, and the wiring of the
// layers: the hooks through which a lower layer calls a higher one and the
// one order of the module resets.
#pragma once

// Runs the interpreter with the process arguments; returns the exit status
// (0, after QUIT or the end of input).
int zorvan_main(int argc, char** argv);

// Installs every hook and the reset order.  Start-up calls it first; the
// unit tests call it once before any test runs.
void install_hooks();

// The version line: the banner's first line and what --version prints.
extern const char* const VERSION_LINE;
// --help or --version as the sole argument: prints and returns the exit
// status (0); -1 when the command line is no such option.
int handle_sole_option(int argc, char** argv);
// True when the first argument is --run.
bool is_run_option(int argc, char** argv);
