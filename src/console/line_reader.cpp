// The line reader shared by the prompt, INPUT, LINE INPUT and the program
// loader: echo and backspace on the console, TAB expansion, and the function
// keys that type a whole command.
#include "console/console.h"

uint8_t InputBuffer[INPUT_BUFFER_SIZE];
LineReaderHooks line_reader_hooks;

namespace {

constexpr int MAX_LINE = INPUT_BUFFER_SIZE - 1;
constexpr int KEY_F2 = KEY_F1 + 1;

// F2..F5 in order.
const char* const SHORTCUT_WORDS[] = {"RUN", "LIST", "EDIT", "WEDIT"};

struct Line {
    uint8_t* text;
    int count;

    void add(int c) {
        if (count == MAX_LINE) {
            line_reader_hooks.line_too_long();
            return;
        }
        text[count++] = static_cast<uint8_t>(c);
    }
};

}  // namespace

void read_line(int file_number, uint8_t* buffer) {
    bool console = file_number == 0;
    Line line{buffer, 0};
    for (;;) {
        check_break();
        if (!console && line_reader_hooks.at_eof(file_number)) break;
        int c = console ? console_read_key() : line_reader_hooks.read_char(file_number);
        if (c < 0) break;
        if (console && c >= KEY_F2 && c < KEY_F2 + 4) {
            for (const char* w = SHORTCUT_WORDS[c - KEY_F2]; *w; ++w) line.add(*w);
            console_put_string(SHORTCUT_WORDS[c - KEY_F2]);
            console_put_string("\r\n");
            break;
        }
        if (c == 9) {
            int width = tab_width ? tab_width : 1;
            do {
                line.add(' ');
                if (console) console_put_char(' ');
            } while (line.count % width != 0);
        } else if (c == 8) {
            if (line.count == 0) continue;
            --line.count;
            if (console) console_put_string("\b \b");
        } else if (c == 10) {
            break;
        } else if (c == 13) {
            if (!console) continue;
            console_put_string("\r\n");
            break;
        } else {
            if (console && c >= 0x20 && c <= 0x7E) console_put_char(static_cast<uint8_t>(c));
            line.add(c);
        }
    }
    buffer[line.count] = 0;
}
