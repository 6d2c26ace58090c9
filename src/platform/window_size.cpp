// The window size of a terminal; a pipe is 80 by 25.
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/platform.h"

void platform_window_size(int* columns, int* rows) {
    *columns = 80;
    *rows = 25;
    if (!platform_is_terminal()) return;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        *columns = ws.ws_col;
        *rows = ws.ws_row;
    }
}
