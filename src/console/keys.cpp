// Keys as the interpreter sees them: characters as their byte, extended keys
// mapped from their scan codes to the key codes above 0x7F.
#include "console/console.h"
#include "console/key_source.h"
#include "platform/platform.h"

namespace {

struct ScanKey {
    uint8_t scan;
    uint8_t key;
};
constexpr ScanKey SCAN_KEYS[] = {
    {0x48, KEY_UP},        {0x50, KEY_DOWN},      {0x4B, KEY_LEFT},     {0x4D, KEY_RIGHT},
    {0x52, KEY_INSERT},    {0x47, KEY_HOME},      {0x4F, KEY_END},      {0x49, KEY_PAGE_UP},
    {0x51, KEY_PAGE_DOWN}, {0x53, KEY_DELETE},    {0x57, 0x9B},         {0x58, 0x9C},
    {0x1C, 13},            {0x35, '/'},           {0x4C, '5'},
};
constexpr int SCAN_F1 = 0x3B, SCAN_F10 = 0x44;

KeySource keys{platform_read_key, platform_poll_key};

// The raw code last read, so that only the LF straight after a CR is taken
// for the second half of a line end.
int previous_code = -1;

int key_code(KeyEvent e) {
    if (e.ch != 0) return e.ch;
    return scan_to_key(e.scan);
}

// Whether the last code read came from a key without a character (a scan
// code) rather than from a byte: the line editor needs to know, since the
// key codes 0x80 and above are also characters of the code page.
bool last_read_was_key;

// A break while waiting comes back as KEY_NONE and is acted on here; keys
// the table does not know are skipped.  No key ever comes after the end of
// input, so every blocking reader ends the session there (the prompt turns
// this into the end of the process, status 0).
int read_key_code(bool ctrl_c_as_key) {
    for (;;) {
        KeyEvent e = keys.read(ctrl_c_as_key);
        if (e.ch == KEY_NONE) {
            check_break();
            continue;
        }
        if (e.ch == KEY_END_OF_INPUT) {
            quit_requested = 1;
            unwind_to_prompt();
        }
        int code = key_code(e);
        last_read_was_key = e.ch == 0;
        if (code >= 0) return code;
    }
}

}  // namespace

KeySource platform_key_source() { return KeySource{platform_read_key, platform_poll_key}; }

void console_use_key_source(KeySource source) {
    keys = source;
    previous_code = -1;
}

int scan_to_key(int scan) {
    if (scan >= SCAN_F1 && scan <= SCAN_F10) return scan + 0x56;
    for (const ScanKey& k : SCAN_KEYS)
        if (k.scan == scan) return k.key;
    return -1;
}

int console_break_key;

ConsoleKey console_read_key_event() {
    for (;;) {
        int code = read_key_code(true);
        int previous = previous_code;
        previous_code = code;
        if (code == 3 && !last_read_was_key) {
            console_break_key = 1;
            unwind_to_prompt();
        }
        if (code != 10 || last_read_was_key) return ConsoleKey{code, last_read_was_key};
        if (previous != 13) return ConsoleKey{13, false};
    }
}

int console_read_key() { return console_read_key_event().code; }

int console_poll_key() {
    check_break();
    KeyEvent e = keys.poll();
    if (e.ch == KEY_NONE || e.ch == KEY_END_OF_INPUT) return -1;
    return key_code(e);
}

// The editor keeps its text through every key: Ctrl-C and a break are its
// Esc (which asks before anything is thrown away), never an unwind.
int console_read_edit_key() {
    for (;;) {
        KeyEvent e = keys.read(true);
        if (e.ch == KEY_NONE) {
            if (break_requested) {
                break_requested = 0;
                return 3;
            }
            if (platform_take_window_change()) return KEY_WINDOW_SIZE;
            continue;
        }
        if (e.ch == KEY_END_OF_INPUT) {
            quit_requested = 1;
            unwind_to_prompt();
        }
        int code = key_code(e);
        if (code < 0) continue;
        int previous = previous_code;
        previous_code = code;
        if (code == 10 && previous == 13) continue;
        return code;
    }
}
