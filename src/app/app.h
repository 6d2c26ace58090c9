// The process entry: start-up and the prompt loop.
#pragma once

// Runs the interpreter with the process arguments; returns the exit status
// (0, after QUIT or the end of input).
int zorvan_main(int argc, char** argv);
