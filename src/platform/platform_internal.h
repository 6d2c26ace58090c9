// What the files of the platform layer share with each other and nobody else.
#pragma once
#include <cstddef>
#include <cstdint>

// Set by platform_embed; the clock's lead over the real one from the sleeps
// that were skipped.
extern bool platform_embedded;
extern int64_t embedded_clock_offset_ms;

// Writes bytes to the output buffer untranslated: our own escape sequences.
void out_sequence(const char* p, size_t n);
// The back end's way out for the output buffer's bytes (output.cpp on
// Linux, web_output.cpp in the browser).
void write_out(const char* bytes, size_t n);
// Whether output waiting on a terminal is written out at the end of a
// statement, given when it was last written out (platform_milliseconds).
bool statement_flush_due(int64_t last_write_ms);

// The raw keyboard mode.  terminal_signals(false) lets Ctrl-C through as a
// byte; terminal_leave_raw hands the user's own settings to a child process
// and tells whether raw mode was on, for terminal_reenter_raw afterwards.
void terminal_signals(bool enabled);
bool terminal_leave_raw();
void terminal_reenter_raw();

// Read end of the pipe the break handler writes to, so a wait for a key
// wakes up on a break wherever the signal was delivered; -1 when none.
int break_wake_fd();

// Runs a command the command processor does not carry out itself through the
// host's shell; returns as platform_run_command does.
int platform_run_shell(const char* command);

// Undoes colours and a hidden cursor before the terminal goes back to the
// shell.
void screen_reset_for_exit();
// The same for a signal handler: leaves the editor's screen with write()
// alone, never touching the output buffer.
void screen_reset_for_signal();
