// The line reader shared by INPUT #, LINE INPUT # and the program loader:
// TAB expansion, backspace and either line end.  The console's lines go to
// the line editor.
#include "console/console.h"
#include "console/line_editor.h"

uint8_t InputBuffer[INPUT_BUFFER_SIZE];
LineReaderHooks line_reader_hooks;

namespace {

// A line too long is dropped whole: the rest of it must not be read as the
// next line (a command, a record, a program line of its own).
void drop_rest_of_file_line(int n) {
    while (!line_reader_hooks.at_eof(n))
        if (line_reader_hooks.read_char(n) == 10) break;
    line_reader_hooks.line_too_long();
}

struct FileLine {
    int file_number;
    uint8_t* text;
    int max;
    int count;

    void add(int c) {
        if (count == max) {
            drop_rest_of_file_line(file_number);
            return;
        }
        text[count++] = static_cast<uint8_t>(c);
    }
};

// A NUL stands for itself in a data file's line (it ends the line's text);
// in a program file it is a control character like the others, which the
// tokeniser makes a space.
void read_file_line(int file_number, uint8_t* buffer, int max, bool nul_as_space) {
    FileLine line{file_number, buffer, max, 0};
    for (;;) {
        check_break();
        if (line_reader_hooks.at_eof(file_number)) break;
        int c = line_reader_hooks.read_char(file_number);
        if (c < 0 || c == 10) break;
        if (c == 9) {
            int width = tab_width ? tab_width : 1;
            do line.add(' ');
            while (line.count % width != 0);
        } else if (c == 8) {
            if (line.count > 0) --line.count;
        } else if (c == 0 && nul_as_space) {
            line.add(' ');
        } else if (c != 13) {
            line.add(c);
        }
    }
    buffer[line.count] = 0;
}

}  // namespace

void read_line(int file_number, uint8_t* buffer) {
    if (file_number == 0) {
        edit_console_line(buffer, false);
        return;
    }
    read_file_line(file_number, buffer, INPUT_BUFFER_SIZE - 1, false);
}

void read_program_file_line(int file_number, uint8_t* buffer, int max) {
    read_file_line(file_number, buffer, max, true);
}

void read_command_line(uint8_t* buffer) { edit_console_line(buffer, true); }
