// LIST and LIST ALL: the stored program as text, paged to the window.  With
// output that is not a terminal there is nobody to press a key and no window
// edge: the lines go out whole and without a pause, as SAVE would write them.
#include "console/console.h"
#include "core/engine.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"

static int page_lines;
static bool paging;
static bool wrapping;

static void new_screen_line() {
    console_put_string("\r\n");
    if (!paging || ++page_lines < console_last_row) return;
    console_put_string("PRESS ANY KEY ...");
    console_read_key();
    console_put_string("\r                 \r");
    page_lines = 1;
}

static void list_line(const char* text) {
    for (; *text; ++text) {
        if (wrapping && console_column >= console_last_column) new_screen_line();
        console_put_char(static_cast<uint8_t>(*text));
    }
    new_screen_line();
}

void cmd_list() {
    uint8_t* rest = match_word(running.arguments, "ALL");
    wrapping = console_is_terminal();
    paging = rest == nullptr && wrapping;
    if (!rest) rest = running.arguments;
    console_refresh_size();
    page_lines = 1;
    static char text[LISTING_TEXT_SIZE];
    for (uint8_t* line = ProgramMemory; *line == MARK_LINE_START;) {
        line = line_to_text(line, text);
        list_line(text);
    }
    expect_statement_end(rest);
}
