// Statements and built-in functions: PRINT, LET, INPUT, READ and DATA, and the
// host-facing commands and values.
#pragma once

// READ starts again at the first DATA item of the program.
void reset_data_position();
// Start-up: the TIMER base becomes now and the random generator is seeded with 0.
void start_timer_and_random();
