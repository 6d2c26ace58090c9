// The browser back end of the platform layer: the page's services it calls
// (web/zorvan_library.js), and what its files share.  Compiled only by the
// WebAssembly build.
#pragma once
#include <cstdint>

extern "C" {
// Output bytes to the page's terminal.
void zv_write(const char* bytes, int length);
// The next key byte the terminal sent, or -1.
int zv_next_byte();
// 1 when a break (Ctrl-C, Ctrl-\) came since the last call.
int zv_take_break();
// These three hand control to the page until they wake: a key byte (or a
// break) or the timeout (-1: none); the next turn of the page; `ms` gone by
// (or a break).
void zv_wait_input(int timeout_ms, int ctrl_c_as_key);
void zv_yield();
void zv_sleep(int ms);
double zv_now();
int zv_take_window_change();
int zv_take_resize_wake();
int zv_columns();
int zv_rows();
void zv_session_ended(int status);
}

// Takes a break the page received and raises it the way a signal would:
// through the handler the interpreter installed.  True when there was one.
bool web_take_break();
