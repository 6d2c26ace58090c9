// MEMORY: how full program memory, the variable table and the general RAM are.
#include <cstdio>

#include "console/console.h"
#include "core/program.h"
#include "core/tokens.h"
#include "memory/memory.h"
#include "statements/statements.h"
#include "vars/vars.h"

// Prints three lines on the console, one per memory area, each with used kilobytes, a percentage
// and free kilobytes. cmd_memory gets the program figures from a walk over the stored lines, a
// count from the variable table and the used bytes from the heap. The lines share one buffer, so
// each is printed before the next is formatted.
struct ProgramSize {
    long bytes;  // up to the end-of-program mark
    long lines;
};

// Hops from line to line until a byte other than MARK_LINE_START; an empty program gives 0 bytes
// and 0 lines.
static ProgramSize measure_program() {
    const uint8_t* p = ProgramMemory;
    long lines = 0;
    for (; *p == MARK_LINE_START; p = end_of_stored_line(p)) ++lines;
    return {static_cast<long>(p - ProgramMemory), lines};
}

// Entries of type 0 are left out, so the result can be below variable_count.
static long variables_in_use() {
    long n = 0;
    for (int i = 0; i < variable_count && i < MAX_VARIABLES; ++i) n += VariableTable[i].type != 0;
    return n;
}

void cmd_memory() {
    constexpr long total = static_cast<long>(PROGRAM_MEMORY_SIZE);
    constexpr long area = static_cast<long>(HEAP_SIZE);
    ProgramSize program = measure_program();
    long vars = variables_in_use();
    long used = static_cast<long>(heap_used_bytes());
    char line[128];

    long p = program.bytes;
    // Adding 512 rounds to the nearest K: 1535 bytes show as 1K, 1536 as 2K. The percentage is cut
    // down instead.
    std::snprintf(line, sizeof line, "    Program:%4ldK (%2ld%%) used %3ldK free (%ld line%s)\r\n",
                  (p + 512) / 1024, p * 100 / total, (total - p + 512) / 1024, program.lines,
                  program.lines == 1 ? "" : "s");
    console_put_string(line);

    long var_k = (vars * static_cast<long>(VARIABLE_ENTRY_SIZE) + 512) / 1024;
    std::snprintf(line, sizeof line, "  Variables:%4ldK (%2ld%%) used %3ldK free (%ld variables)\r\n",
                  var_k, vars * 100 / MAX_VARIABLES, 31 - var_k, vars);
    console_put_string(line);

    long heap_k = (used + 512) / 1024;
    std::snprintf(line, sizeof line, "General RAM:%4ldK (%2ld%%) used %3ldK free\r\n", heap_k,
                  (used + 512) * 100 / area, 512 - heap_k);
    console_put_string(line);
}
