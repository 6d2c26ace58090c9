// EDIT: entering the editor, the questions on the way out, saving and
// running, and putting the terminal back however the editor is left.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/program.h"
#include "editor/edit_internal.h"
#include "flow/flow.h"
#include "io/filesystem.h"
#include "platform/platform.h"

namespace {

// The console as EDIT found it, put back when it ends.
struct SavedConsole {
    bool colour_set;
    int foreground, background;
    int column;
} saved;

// A save decided on while the editor's screen is still up; the file is
// written once the session's screen is back, so an error is seen there.
struct PendingWrite {
    bool wanted;
    bool new_name;
    bool decline;  // an empty reply: the name is declined once the text is stored
    char name[MAX_FILE_PATH];
} pending;

void enter_screen() {
    saved = SavedConsole{console_colour_set, console_foreground, console_background, console_column};
    console_editor_screen(true);
    forget_edit_colour();
    clear_edit_screen();
    int index = line_index_of(ed.cursor);
    if (ed.line_count > ed.text_height) {
        ed.top_line = index - ed.text_height / 2;
        if (ed.top_line < 0) ed.top_line = 0;
    }
    ed.cursor_y = index - ed.top_line;
    ed.cursor_x = ed.cursor - line_start_of(index);
    draw_key_help();
    redraw_text_area();
    place_cursor(ed.cursor);
    ed.message_shown = true;
}

void leave_screen() {
    forget_edit_colour();
    if (saved.colour_set) console_set_colour(saved.foreground, saved.background);
    else console_reset_colour();
    console_clear_screen();
    console_editor_screen(false);
    // On a terminal the session's screen comes back with its cursor where
    // it was; piped output simply goes on after the drawing.
    if (platform_is_terminal()) console_column = saved.column;
    ed.active = false;
    ed.mark_mode = false;
    disarm_rescue();
}

// The column a save leaves for the next EDIT: the cursor's, less the
// spaces directly left of it.
int return_column() {
    int start = line_start_at(ed.cursor);
    int column = ed.cursor - start;
    for (int p = ed.cursor; p > start && EditBuffer[p - 1] == ' '; --p) --column;
    return column;
}

// The name the file goes to, asked for when the program has none and the
// user has not declined one.  False when the user pressed Esc.
bool choose_file_name() {
    pending.new_name = pending.decline = false;
    if (ProgramFileName[0]) {
        // By its full path: a CHDIR since the load does not move the file.
        const char* file = ProgramFilePath[0] ? ProgramFilePath : ProgramFileName;
        std::snprintf(pending.name, sizeof pending.name, "%s", file);
        pending.wanted = true;
        return true;
    }
    if (program_file_name_declined) return true;
    char reply[INPUT_BUFFER_SIZE];
    if (!edit_prompt("Filename to save to (ENTER = no file): ", reply, nullptr)) return false;
    if (reply[0] == 0) {
        pending.decline = true;
        return true;
    }
    std::memcpy(pending.name, reply, std::strlen(reply) + 1);
    add_default_extension(pending.name, MAX_FILE_NAME);
    pending.wanted = true;
    pending.new_name = true;
    return true;
}

// The text becomes the program.  Everything that can refuse (Esc at the
// file-name prompt, a line that cannot be stored, memory) comes before the
// stored program changes, and a refusal leaves both it and the text intact.
bool save_text() {
    pending.wanted = false;
    if (!choose_file_name()) return false;
    StoreResult stored = text_to_program();
    if (!stored.ok) {
        pending.wanted = false;
        place_cursor(line_start_of(stored.line));
        show_edit_message(stored.too_long ? " LINE IS TOO LONG " : " OUT OF MEMORY ");
        return false;
    }
    if (pending.decline) program_file_name_declined = true;
    full_reset();
    edit_return_line = program_line(ed.top_line + ed.cursor_y + 1);
    edit_return_column = return_column();
    return true;
}

void write_pending_file() {
    if (!pending.wanted) return;
    pending.wanted = false;
    write_program_file(pending.name, false);
    if (pending.new_name) {
        remember_program_file(pending.name);
        program_file_name_declined = false;
        show_program_title();
    }
}

}  // namespace

bool confirm_leaving(int key) {
    if (key == KEY_ESC) {
        if (!ed.changed) return true;
        char reply[INPUT_BUFFER_SIZE];
        if (!edit_prompt("Exit and discard all changes (Y/N): ", reply, nullptr)) return false;
        return reply[0] == 'Y' || reply[0] == 'y';
    }
    return !ed.changed || save_text();
}

void cmd_edit() {
    if (running.line) signal_error("Invalid in a program");
    console_refresh_size();
    if (console_last_row < 12 || console_last_column < 75) signal_error("Console window is too small");
    read_zvcolours();
    reset_editor_state();
    if (!program_to_text()) signal_error("Not enough memory");
    reset_run_state();
    ed.text_width = console_last_column;
    ed.text_height = console_last_row - 2;
    clear_clipboard_and_search();
    pending.wanted = false;
    ed.active = true;
    arm_rescue();
    try {
        enter_screen();
        run_key_loop();
    } catch (...) {
        leave_screen();
        throw;
    }
    leave_screen();
    write_pending_file();
    if (ed.leave_key != KEY_F2) return;
    reset_run_state();
    index_routines(true);
    start_program();
}
