// Keys from standard input, read one byte at a time so that nothing beyond
// the key being decoded is taken from the input (a host command or a later
// reader gets the rest).  Terminal and pipe share the decoder: the tests send
// their keys as escape sequences through a pipe.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/terminal_codes.h"

namespace {

KeyDecoder decoder;
bool input_ended;

int next_input_byte(void*, int timeout_ms) {
    if (input_ended) return BYTE_END;
    if (timeout_ms >= 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int r;
        do r = poll(&p, 1, timeout_ms);
        while (r < 0 && errno == EINTR);
        if (r == 0) return BYTE_TIMEOUT;
    }
    for (;;) {
        uint8_t b;
        ssize_t n = read(STDIN_FILENO, &b, 1);
        if (n == 1) return b;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            poll(&p, 1, -1);
            continue;
        }
        // End of file, or a terminal that hung up.
        input_ended = true;
        return BYTE_END;
    }
}

const ByteSource input_source{next_input_byte, nullptr};

void drain_wake_pipe(int fd) {
    char junk[64];
    while (read(fd, junk, sizeof junk) > 0) {
    }
}

// Waits until a byte can be read; false when a break signal came first.
bool wait_for_input() {
    if (input_ended || decoder.pending >= 0) return true;
    int wake = break_wake_fd();
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
    nfds_t count = wake >= 0 ? 2 : 1;
    for (;;) {
        int r = poll(p, count, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return true;  // let the read report what is wrong
        if (count == 2 && (p[1].revents & POLLIN)) {
            drain_wake_pipe(wake);
            return false;
        }
        if (p[0].revents) return true;
    }
}

bool input_waiting() {
    if (decoder.pending >= 0) return true;
    if (input_ended) return false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

}  // namespace

// A break while we wait returns KEY_NONE, so the caller can act on it even
// when the signal went to another thread.
// The signal keys go off before the output is flushed: once the prompt can
// be seen, Ctrl-C typed at it is a key.
KeyEvent platform_read_key(bool ctrl_c_as_key) {
    decoder.utf8 = platform_is_terminal() && !platform_text_utf8();
    bool quiet_signals = ctrl_c_as_key && platform_is_terminal();
    if (quiet_signals) terminal_signals(false);
    out_flush();
    KeyEvent key{KEY_NONE, 0};
    while (wait_for_input()) {
        key = decode_key(decoder, input_source);
        if (key.ch != KEY_NONE) break;
    }
    if (quiet_signals) terminal_signals(true);
    return key;
}

void platform_restart_input() {
    input_ended = false;
    decoder = KeyDecoder{};
}

// Piped input is the typed session rather than a keyboard: a poll (INKEY$)
// must not take the first byte of the next line, so it never finds a key.
KeyEvent platform_poll_key() {
    out_flush();
    if (!platform_is_terminal() || !input_waiting()) return KeyEvent{KEY_NONE, 0};
    decoder.utf8 = platform_is_terminal() && !platform_text_utf8();
    KeyEvent key = decode_key(decoder, input_source);
    if (key.ch == KEY_END_OF_INPUT) key.ch = KEY_NONE;
    return key;
}
