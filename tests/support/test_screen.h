// A console back end for tests: what is drawn lands in a grid of characters
// with their colours, as a terminal without auto-wrap would show it, and
// every byte written is counted.  Keys come from the scripted keyboard of
// console_test_support.h.
#pragma once
#include <cstdint>
#include <string>

#include "console/back_end.h"
#include "console/console.h"

namespace test_screen {

struct Cell {
    uint8_t ch = ' ';
    int foreground = -1;  // -1: the terminal's own colour
    int background = -1;
};

constexpr int MAX_COLUMNS = 200, MAX_ROWS = 80;

struct Screen {
    int columns = 80, rows = 25;
    Cell cells[MAX_ROWS][MAX_COLUMNS];
    int x = 0, y = 0;
    int foreground = -1, background = -1;
    long bytes = 0;        // characters written
    long moves = 0;        // cursor moves
    long colour_sets = 0;  // colour changes
    long clears = 0;
    bool editor_screen = false;
    int editor_screen_entries = 0;

    void clear() {
        for (auto& row : cells)
            for (Cell& c : row) c = Cell{' ', foreground, background};
    }
    void reset_counts() { bytes = moves = colour_sets = clears = 0; }
    std::string row_text(int r) const {
        std::string s;
        for (int i = 0; i < columns; ++i) s += static_cast<char>(cells[r][i].ch);
        return s;
    }
    // The row without the spaces at its end.
    std::string row(int r) const {
        std::string s = row_text(r);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    const Cell& at(int cx, int cy) const { return cells[cy][cx]; }
};

inline Screen screen;

inline void put_byte(uint8_t c) {
    Screen& s = screen;
    ++s.bytes;
    if (c == '\r') {
        s.x = 0;
    } else if (c == '\n') {
        if (s.y < s.rows - 1) ++s.y;
    } else if (c == '\b') {
        if (s.x > 0) --s.x;
    } else {
        // Without auto-wrap the last column takes every character past it.
        int cx = s.x < s.columns ? s.x : s.columns - 1;
        s.cells[s.y][cx] = Cell{c, s.foreground, s.background};
        if (s.x < s.columns) ++s.x;
    }
}
inline void move_cursor(int x, int y) {
    ++screen.moves;
    screen.x = x;
    screen.y = y;
}
inline void set_colour(int f, int b) {
    ++screen.colour_sets;
    screen.foreground = f;
    screen.background = b;
}
inline void reset_colour() { screen.foreground = screen.background = -1; }
inline void clear_screen() {
    ++screen.clears;
    screen.clear();
    screen.x = screen.y = 0;
}
inline void window_size(int* c, int* r) {
    *c = screen.columns;
    *r = screen.rows;
}
inline void editor_screen(bool on) {
    screen.editor_screen = on;
    if (on) ++screen.editor_screen_entries;
}

// Puts a fresh screen of the given size in the terminal's place.
inline void install(int columns = 80, int rows = 25) {
    screen.~Screen();
    new (&screen) Screen();
    screen.columns = columns;
    screen.rows = rows;
    console_use_back_end(ConsoleBackEnd{put_byte, move_cursor, set_colour, reset_colour, clear_screen, window_size,
                                        editor_screen});
    console_refresh_size();
}

inline void uninstall() {
    console_use_back_end(platform_back_end());
    console_refresh_size();
}

}  // namespace test_screen
