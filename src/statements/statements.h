// Statements and built-in functions: PRINT, LET, INPUT, READ and DATA, and the
// host-facing commands and values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

// READ starts again at the first DATA item of the program.
void reset_data_position();
// Start-up: the TIMER base becomes now and the random generator is seeded with 0.
void start_timer_and_random();

// RANDOMIZE: the random generator starts again from this seed.
void seed_random(int64_t seed);

// The platform_milliseconds() reading that TIMER counts from.
extern int64_t timer_base_ms;
// Records now as the TIMER base.
void reset_timer_base();

// DATE$ and TIME$ of a clock reading: "dd-mm-yyyy" (the year in as many
// digits as it needs) and "hh:mm:ss", local time; zeros in both forms when
// the reading cannot be converted to a calendar date.
void date_text(std::time_t when, char* out, size_t size);
void time_text(std::time_t when, char* out, size_t size);

// Start-up: keeps the process arguments for ZV.CmdLine$.
void set_command_line(int argc, char** argv);

// Shared by PRINT, LET, INPUT and LINE INPUT.

// `entry` begins with '#': the file number its remaining text evaluates to.
int file_number_after_hash(uint8_t* entry);

// Assignment into the variable last found by locate_variable.
// Raises "Cannot change a constant" when that variable is a constant.
void refuse_constant();
// Copies `length` bytes into the counted string at `target`; "String too
// long" when they exceed `max_length`.  The source may overlap the target.
void store_string(uint8_t* target, const uint8_t* chars, int length, int max_length);

// INPUT's reading of a typed line.  next_input_field takes the field at
// *line, sets *start and *length to its text and moves *line past the comma
// that ends it.  The two readers never fail: text that is no number is 0.
void next_input_field(const uint8_t** line, const uint8_t** start, int* length);
int64_t input_field_integer(const uint8_t* chars, int length);
double input_field_float(const uint8_t* chars, int length);
