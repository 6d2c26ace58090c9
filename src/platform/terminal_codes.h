// The pure pieces of the terminal layer, kept apart from the file descriptors
// so they can be exercised byte for byte: the key decoder, the code page 437
// table and the ANSI sequences we write.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// A source of input bytes for the key decoder.  `next` waits at most
// `timeout_ms` (-1: as long as it takes) and returns a byte, BYTE_TIMEOUT when
// none came in time, or BYTE_END once the input has ended.
constexpr int BYTE_TIMEOUT = -1;
constexpr int BYTE_END = -2;
struct ByteSource {
    int (*next)(void* context, int timeout_ms);
    void* context;
};

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int ESCAPE_WAIT_MS = 50;

struct KeyDecoder {
    int pending = -1;   // a byte read past the end of the last key
    bool utf8 = false;  // characters beyond ASCII arrive as UTF-8 (a terminal)
};

// Reads one key: a character, an extended key (ch 0, scan code) decoded from
// an xterm sequence, KEY_END_OF_INPUT, or ch KEY_NONE when what came was a
// sequence we do not know (swallowed whole) or a character outside code
// page 437.
KeyEvent decode_key(KeyDecoder& decoder, const ByteSource& source);

// Code page 437 above 0x7F, as Unicode code points.
extern const uint16_t CP437_UPPER[128];
// Writes the UTF-8 form of a code page 437 byte (0x80..0xFF) to `out` (room
// for 3 bytes) and returns its length.
size_t cp437_to_utf8(uint8_t c, char* out);
// The code page 437 byte showing a code point, or -1 when it has none.
int unicode_to_cp437(uint32_t code_point);

// SGR parameters for DOS palette numbers: 30..37 / 90..97 as foreground,
// 40..47 / 100..107 as background.
int ansi_foreground(int dos_colour);
int ansi_background(int dos_colour);
// The sequences themselves, written to `out` (32 bytes are plenty); each
// returns the length.
size_t format_colour(char* out, int foreground, int background);
size_t format_cursor_move(char* out, int x, int y);

// True for the command texts the layer carries out itself as "clear screen".
bool is_cls_command(const char* command);
