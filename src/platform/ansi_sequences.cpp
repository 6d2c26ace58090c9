// The ANSI sequences that stand in for the console's attribute, cursor and
// command-processor calls.
#include <cctype>
#include <cstdio>

#include "platform/terminal_codes.h"

// DOS numbers blue in bit 0 and red in bit 2; ANSI the other way round.
static int ansi_index(int dos_colour) {
    return ((dos_colour & 1) << 2) | (dos_colour & 2) | ((dos_colour & 4) >> 2);
}

int ansi_foreground(int dos_colour) { return ansi_index(dos_colour) + ((dos_colour & 8) ? 90 : 30); }
int ansi_background(int dos_colour) { return ansi_index(dos_colour) + ((dos_colour & 8) ? 100 : 40); }

size_t format_colour(char* out, int foreground, int background) {
    int n = std::snprintf(out, 32, "\x1b[%d;%dm", ansi_foreground(foreground), ansi_background(background));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t format_cursor_move(char* out, int x, int y) {
    int n = std::snprintf(out, 32, "\x1b[%d;%dH", y + 1, x + 1);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

bool is_cls_command(const char* command) {
    const char* p = command;
    while (*p == ' ') ++p;
    for (const char* w = "CLS"; *w; ++w, ++p)
        if (std::toupper(static_cast<unsigned char>(*p)) != *w) return false;
    while (*p == ' ') ++p;
    return *p == 0;
}
