// The browser back end's session: there is always a terminal (the page's),
// there is no terminal mode to set or restore, the break arrives from the
// page, and the end of the session hands the page its status.
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/web_imports.h"

namespace {
void (*break_callback)();
}  // namespace

// A process here starts with every permission bit masked (umask 0777), so a
// file created with the mode a umask allows would be unreadable; we start as
// a login shell would.
void platform_init() { umask(022); }
bool platform_is_terminal() { return true; }
// The page's terminal shows code page 437: there is no ZVCHARSET to set.
bool platform_text_utf8() { return false; }
void platform_restore() {}

void platform_install_break_handler(void (*on_break)()) { break_callback = on_break; }

bool web_take_break() {
    if (!zv_take_break()) return false;
    if (break_callback) break_callback();
    return true;
}

// The page's terminal: its size follows the browser window.
void platform_window_size(int* columns, int* rows) {
    *columns = zv_columns();
    *rows = zv_rows();
    if (*columns < 1) *columns = 80;
    if (*rows < 1) *rows = 25;
}

bool platform_take_window_change() { return zv_take_window_change() != 0; }

// The page sends no SIGTERM to rescue the editor's text from.
void platform_on_termination(void (*)()) {}

void terminal_signals(bool) {}
bool terminal_leave_raw() { return false; }
void terminal_reenter_raw() {}
int break_wake_fd() { return -1; }

void platform_exit(int status) {
    screen_reset_for_exit();
    out_flush();
    zv_session_ended(status);
    emscripten_force_exit(status);
}
