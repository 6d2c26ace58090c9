// Program memory: the stored program, its loading, the SUB/FUNCTION index and
// the look-ups of lines by number and by label.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t PROGRAM_MEMORY_SIZE = 524288;
extern uint8_t ProgramMemory[PROGRAM_MEMORY_SIZE];

// True when no line is stored.
bool program_is_empty();
void empty_program();
// Loads a program file (".bas" added to a name without a dot); errors unwind.
void load_program(const char* name);
// Rebuilds the SUB/FUNCTION index; with `report` malformed definitions raise.
void index_routines(bool report);
void clear_routine_index();
constexpr int ROUTINE_SUB = 1;
constexpr int ROUTINE_FUNCTION = 2;
// Index entry of a SUB or FUNCTION named at `name` (its name characters), or -1.
int lookup_routine(const uint8_t* name, int kind);
// True when a SUB or FUNCTION has this name (a variable may not).
bool routine_name_exists(const char* name);

void cmd_new();
