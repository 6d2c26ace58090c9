// Where console output goes: the platform layer's terminal (or pipe), unless
// a test screen puts itself in its place to record what is drawn.
#pragma once
#include <cstdint>

struct ConsoleBackEnd {
    void (*put_byte)(uint8_t c);
    void (*move_cursor)(int x, int y);
    void (*set_colour)(int foreground, int background);
    void (*reset_colour)();  // the terminal's own colours again
    void (*clear_screen)();
    void (*window_size)(int* columns, int* rows);
    // The full-screen editor's screen: an alternate screen without
    // auto-wrap while on; the session's screen as it was when off.
    void (*editor_screen)(bool on);
};

void console_use_back_end(const ConsoleBackEnd& back_end);
// The platform layer's terminal.
ConsoleBackEnd platform_back_end();
