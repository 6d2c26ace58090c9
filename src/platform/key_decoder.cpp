// Keys as a terminal sends them: plain bytes, xterm escape sequences for the
// keys without a character, and UTF-8 for characters beyond ASCII.  The
// decoder turns them into the (character, scan code) pairs of the DOS
// keyboard the interpreter expects.
#include "platform/terminal_codes.h"

namespace {

constexpr int SCAN_UP = 0x48, SCAN_DOWN = 0x50, SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D;
constexpr int SCAN_HOME = 0x47, SCAN_END = 0x4F, SCAN_INSERT = 0x52, SCAN_DELETE = 0x53;
constexpr int SCAN_PAGE_UP = 0x49, SCAN_PAGE_DOWN = 0x51;
constexpr int SCAN_F1 = 0x3B, SCAN_F11 = 0x57, SCAN_F12 = 0x58;
constexpr int SCAN_KEYPAD_ENTER = 0x1C, SCAN_KEYPAD_SLASH = 0x35, SCAN_KEYPAD_5 = 0x4C;

struct LetterKey {
    char final;
    int scan;
};
// Sequences ending in a letter, after ESC [ (with or without a modifier such
// as 1;5) or after ESC O.
constexpr LetterKey LETTER_KEYS[] = {
    {'A', SCAN_UP},        {'B', SCAN_DOWN},       {'C', SCAN_RIGHT},      {'D', SCAN_LEFT},
    {'H', SCAN_HOME},      {'F', SCAN_END},        {'E', SCAN_KEYPAD_5},   {'P', SCAN_F1},
    {'Q', SCAN_F1 + 1},    {'R', SCAN_F1 + 2},     {'S', SCAN_F1 + 3},
};
// Only after ESC O: the keypad's Enter and "/" in application mode.
constexpr LetterKey KEYPAD_KEYS[] = {{'M', SCAN_KEYPAD_ENTER}, {'o', SCAN_KEYPAD_SLASH}};

struct NumberKey {
    int number;
    int scan;
};
// ESC [ number ~ (again with an optional modifier after a ";").
constexpr NumberKey TILDE_KEYS[] = {
    {1, SCAN_HOME},       {2, SCAN_INSERT},     {3, SCAN_DELETE},     {4, SCAN_END},
    {5, SCAN_PAGE_UP},    {6, SCAN_PAGE_DOWN},  {7, SCAN_HOME},       {8, SCAN_END},
    {11, SCAN_F1},        {12, SCAN_F1 + 1},    {13, SCAN_F1 + 2},    {14, SCAN_F1 + 3},
    {15, SCAN_F1 + 4},    {17, SCAN_F1 + 5},    {18, SCAN_F1 + 6},    {19, SCAN_F1 + 7},
    {20, SCAN_F1 + 8},    {21, SCAN_F1 + 9},    {23, SCAN_F11},       {24, SCAN_F12},
};

constexpr KeyEvent SWALLOWED{KEY_NONE, 0};

KeyEvent character(int c) { return KeyEvent{c, 0}; }
KeyEvent extended(int scan) { return KeyEvent{0, scan}; }

template <typename Table, size_t N>
KeyEvent letter_key(const Table (&table)[N], int c) {
    for (const auto& k : table)
        if (k.final == c) return extended(k.scan);
    return SWALLOWED;
}

KeyEvent tilde_key(int number) {
    for (const auto& k : TILDE_KEYS)
        if (k.number == number) return extended(k.scan);
    return SWALLOWED;
}

struct Reader {
    KeyDecoder& decoder;
    const ByteSource& source;

    int next(int timeout_ms) {
        if (decoder.pending >= 0) {
            int b = decoder.pending;
            decoder.pending = -1;
            return b;
        }
        return source.next(source.context, timeout_ms);
    }
    // Inside a sequence: a control byte cannot belong to it, so it is kept
    // for the next key and the broken sequence dropped.
    KeyEvent give_back(int b) {
        decoder.pending = b;
        return SWALLOWED;
    }
};

// After ESC [: parameters, then a final byte.  The first parameter picks the
// key of a "~" sequence; a second one is a modifier, which we ignore.
KeyEvent decode_csi(Reader& in) {
    int first = 0;
    int field = 0;
    for (bool at_start = true;; at_start = false) {
        int c = in.next(ESCAPE_WAIT_MS);
        if (c < 0) return SWALLOWED;
        if (c < 0x20) return in.give_back(c);
        if (c >= '0' && c <= '9') {
            if (field == 0 && first < 10000) first = first * 10 + (c - '0');
            continue;
        }
        if (c == ';') {
            ++field;
            continue;
        }
        if (c < 0x40) continue;  // other parameter and intermediate bytes
        if (c == '[' && at_start) {
            // The Linux console's F1..F5: ESC [ [ A..E.
            int f = in.next(ESCAPE_WAIT_MS);
            if (f >= 'A' && f <= 'E') return extended(SCAN_F1 + (f - 'A'));
            return f >= 0 && f < 0x20 ? in.give_back(f) : SWALLOWED;
        }
        if (c == '~') return tilde_key(first);
        return letter_key(LETTER_KEYS, c);
    }
}

// After ESC O: a letter, possibly after modifier digits.
KeyEvent decode_ss3(Reader& in) {
    for (;;) {
        int c = in.next(ESCAPE_WAIT_MS);
        if (c < 0) return SWALLOWED;
        if (c < 0x20) return in.give_back(c);
        if ((c >= '0' && c <= '9') || c == ';') continue;
        KeyEvent k = letter_key(LETTER_KEYS, c);
        return k.ch != KEY_NONE ? k : letter_key(KEYPAD_KEYS, c);
    }
}

KeyEvent decode_escape(Reader& in) {
    int c = in.next(ESCAPE_WAIT_MS);
    if (c == '[') return decode_csi(in);
    if (c == 'O') return decode_ss3(in);
    // Nothing followed in time, or the next key came straight after: Esc.
    if (c >= 0) in.decoder.pending = c;
    return character(27);
}

// A UTF-8 character becomes its code page 437 byte; anything else is dropped.
KeyEvent decode_utf8(Reader& in, int lead) {
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    uint32_t code_point = static_cast<uint32_t>(lead) & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        int c = in.next(ESCAPE_WAIT_MS);
        if (c < 0) return SWALLOWED;
        if ((c & 0xC0) != 0x80) return in.give_back(c);
        code_point = (code_point << 6) | static_cast<uint32_t>(c & 0x3F);
    }
    int b = unicode_to_cp437(code_point);
    return b < 0 ? SWALLOWED : character(b);
}

}  // namespace

KeyEvent decode_key(KeyDecoder& decoder, const ByteSource& source) {
    Reader in{decoder, source};
    int b = in.next(-1);
    if (b == BYTE_END) return KeyEvent{KEY_END_OF_INPUT, 0};
    if (b < 0) return SWALLOWED;
    if (b == 27) return decode_escape(in);
    // A terminal's Backspace key sends DEL; the DOS keyboard sent BS.
    if (b == 127) return character(8);
    if (decoder.utf8 && b >= 0xC2 && b <= 0xF4) return decode_utf8(in, b);
    return character(b);
}
