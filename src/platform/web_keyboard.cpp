// Keys from the page's terminal: the bytes it sends for a key press (UTF-8
// and xterm escape sequences, as a Linux terminal sends them) go through the
// same decoder.  A wait hands control to the page until a key comes.
#include "platform/platform.h"
#include "platform/terminal_codes.h"
#include "platform/web_imports.h"

namespace {

KeyDecoder decoder{-1, true};
bool ctrl_c_is_key;

// The rest of an escape sequence comes with its first byte, so a timeout
// here is a lone Esc key.  A break ends a wait without a byte.
int next_input_byte(void*, int timeout_ms) {
    int b = zv_next_byte();
    if (b >= 0 || timeout_ms == 0) return b >= 0 ? b : BYTE_TIMEOUT;
    zv_wait_input(timeout_ms, ctrl_c_is_key);
    b = zv_next_byte();
    return b >= 0 ? b : BYTE_TIMEOUT;
}

const ByteSource input_source{next_input_byte, nullptr};

}  // namespace

// A break, or a change of the window's size, while we wait returns
// KEY_NONE, for the caller to act on.
KeyEvent platform_read_key(bool ctrl_c_as_key) {
    out_flush();
    ctrl_c_is_key = ctrl_c_as_key;
    KeyEvent key{KEY_NONE, 0};
    while (!web_take_break()) {
        key = decode_key(decoder, input_source);
        if (key.ch != KEY_NONE || zv_take_resize_wake()) break;
    }
    ctrl_c_is_key = false;
    return key;
}

KeyEvent platform_poll_key() {
    out_flush();
    web_take_break();
    if (decoder.pending < 0) {
        int b = zv_next_byte();
        if (b < 0) return KeyEvent{KEY_NONE, 0};
        decoder.pending = b;
    }
    return decode_key(decoder, input_source);
}
