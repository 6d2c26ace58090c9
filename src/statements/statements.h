// Statements and built-in functions: PRINT, LET, INPUT, READ and DATA, and the
// host-facing commands and values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "expr/expr.h"  // Span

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
int file_number_after_hash(Span entry);


// INPUT's reading of a typed line.  next_input_field takes the field at
// *line, sets *start and *length to its text and moves *line past the comma
// that ends it.  The two readers never fail: text that is no number is 0.
void next_input_field(const uint8_t** line, const uint8_t** start, int* length);
int64_t input_field_integer(const uint8_t* chars, int length);
double input_field_float(const uint8_t* chars, int length);

// Handlers: PRINT, LET, INPUT, READ and DATA; time, system values, host
// commands and MEMORY; the math and string functions.
void cmd_print(); void cmd_let(); void cmd_input(); void cmd_line_input(); void cmd_read();
void cmd_restore(); void cmd_system(); void cmd_cls(); void cmd_pause(); void cmd_timer();
void cmd_cursor(); void cmd_colour(); void cmd_settitle(); void cmd_memory(); void fn_date_s();
void fn_time_s(); void fn_timer(); void fn_zv_hres(); void fn_zv_vres(); void fn_zv_device_s();
void fn_zv_cmdline_s(); void fn_zv_errno(); void fn_zv_errmsg_s();
void fn_acos(); void fn_abs(); void fn_asin(); void fn_atn(); void fn_cint(); void fn_cos();
void fn_deg(); void fn_exp(); void fn_fix(); void fn_int(); void fn_log(); void fn_pi();
void fn_rad(); void fn_rnd_args(); void fn_rnd(); void fn_sgn(); void fn_sin(); void fn_sqr();
void fn_tan(); void fn_max(); void fn_min();
void fn_asc(); void fn_chr_s(); void fn_inkey_s(); void fn_instr(); void fn_lcase_s();
void fn_left_s(); void fn_len(); void fn_mid_s(); void fn_zv_ver(); void fn_pos();
void fn_right_s(); void fn_space_s(); void fn_spc(); void fn_string_s(); void fn_tab();
void fn_ucase_s(); void fn_eval();
