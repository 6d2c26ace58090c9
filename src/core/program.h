// Program memory: the program store, the SUB/FUNCTION index and the look-ups
// of lines by number and by label.
//
// The program store's interface (every change to the stored program goes
// through it; readers may walk program memory in place):
//
//   replace_program(source)    the program becomes the lines `source` gives,
//                              each tokenised as a program line
//   append_program_line(text)  one line of source text after the last line
//   program_line_text(n, out)  the listed text of line n (1-based)
//   first_program_line() / next_program_line(line)
//                              walk the stored lines, null after the last
//   program_line(n)            the stored line n, or null
//   program_line_count()
//   empty_program()            no lines and no file name
//
// A line that does not fit raises "Not enough memory".  A replacement is all
// or nothing: one that fails part way (that error, a line source's error, a
// break) leaves the old program as it was; a failed append leaves the lines
// stored before it.  Replacing or appending never resets anything else: the
// caller decides what a new program means for variables, files and calls.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t PROGRAM_MEMORY_SIZE = 524288;
extern uint8_t ProgramMemory[PROGRAM_MEMORY_SIZE];
// True for a position in program memory: stored text, which stays where it
// is until the program changes (unlike a typed line's buffer).
inline bool in_program_memory(const uint8_t* p) { return p >= ProgramMemory && p < ProgramMemory + PROGRAM_MEMORY_SIZE; }
// A copy of the bytes [start, end) of the stored program, terminated as a
// statement of its own (the THEN part of a one-line IF with ELSE, which ends
// at ELSE rather than at a terminator).  Copies are kept in the top of
// program memory, above the program's end, and stay where they are while the
// program is the same, so they are stored text to every cache; null when no
// room is left there.  Any change of the program may write over them.
uint8_t* stored_copy(const uint8_t* start, const uint8_t* end);
// The slot for position p in a table of `size` entries (a power of two)
// that remembers what was found at positions: the low bits of the address
// folded with the next ones.
inline unsigned position_slot(const void* p, unsigned size) {
    const auto key = reinterpret_cast<uintptr_t>(p);
    return static_cast<unsigned>((key ^ (key / size)) & (size - 1));
}

// Where replace_program takes its lines from: `next` fills `buffer`
// (MAX_PROGRAM_FILE_LINE + 1 bytes) with one zero-terminated line of source
// text and returns true, or returns false when there are no more.  A line
// whose tokenised form does not fit is refused with "Line is too long".
struct ProgramLineSource {
    bool (*next)(void* context, uint8_t* buffer);
    void* context;
};
void replace_program(ProgramLineSource source);
// Changes with every change the store makes, so what is remembered about
// the stored program (where a label is) can tell that it is out of date.
extern unsigned program_generation;
void append_program_line(const char* text);
// Fills `out` (LISTING_TEXT_SIZE bytes) with the text of line n and returns
// true; false with `out` empty when there is no line n.
bool program_line_text(int n, char* out);
uint8_t* first_program_line();
uint8_t* next_program_line(const uint8_t* line);
uint8_t* program_line(int n);
int program_line_count();

// True when no line is stored.
bool program_is_empty();
void empty_program();
// While replace_program reads its lines: the 1-based number of the line being
// stored (0 otherwise), and the name of the file they come from when a file
// is loaded (set by the loader), for the error report.
extern int replacing_line_number;
extern const char* loading_file_name;
// Rebuilds the SUB/FUNCTION index; with `report` malformed definitions raise.
void index_routines(bool report);
void clear_routine_index();
// Changes with every clearing or rebuilding of the index, so what is
// remembered about a routine (its parameters, where a call found it) can
// tell that it is out of date.
extern unsigned routine_index_generation;
constexpr int ROUTINE_SUB = 1;
constexpr int ROUTINE_FUNCTION = 2;
// Index entry of a SUB or FUNCTION named at `name` (its name characters), or -1.
// What was found for a name of the stored program is remembered.
int lookup_routine(const uint8_t* name, int kind);
// True when a SUB or FUNCTION has this name (a variable may not).
bool routine_name_exists(const char* name);

// Start of the line with that number (its MARK_LINE_START).  Exact mode
// raises "Line number" when there is none (65001 gives the end instead);
// otherwise the first line at or above the number, or the end.
uint8_t* locate_line_number(int number, bool exact);
// Start of the line labelled with the name at `text` (case ignored).
uint8_t* locate_label(const uint8_t* text);
// The same search without the message: null when no line has the label.
uint8_t* find_label(const uint8_t* text);

constexpr int MAX_ROUTINES = 512;
// Positions of the "Sub" and "Function" command codes, in program order.
extern uint8_t* SubFunIndex[MAX_ROUTINES];
// The MARK_LINE_START of each indexed definition's line.
extern uint8_t* SubFunLine[MAX_ROUTINES];

// The current program file's name, shown in the title; empty when untitled.
constexpr int MAX_FILE_NAME = 260;
extern char ProgramFileName[MAX_FILE_NAME];
// The same file by its full path, so that it is still found after CHDIR:
// SAVE without a name and WEDIT write this one.  Empty when untitled.
constexpr int MAX_FILE_PATH = 4096;
extern char ProgramFilePath[MAX_FILE_PATH];
// Makes `name` the program's file: the name as shown, and its full path.
// The file must exist when this is called.
void remember_program_file(const char* name);
// The user answered the full-screen editor's file-name question with an
// empty reply: while ProgramFileName stays empty nothing is asked or written
// again.  NEW clears it; a LOAD or SAVE gives the program a name.
extern bool program_file_name_declined;
// Title "Zorvan - <name>" or "Zorvan - Untitled".
void show_program_title();

// The end-of-program position: the 0x00 standing where a line would start.
uint8_t* program_end();
// Just after the last statement terminator of the stored line at p (its
// MARK_LINE_START, or any position within it): the next line's marker or the
// end-of-program mark.
uint8_t* end_of_stored_line(const uint8_t* p);

// NEW: empties program memory and resets everything.
void cmd_new();