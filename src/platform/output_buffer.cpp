// Console output goes through one fixed buffer: a program printing character
// by character must not cost a system call per character.  On a terminal the
// bytes of code page 437 above 0x7F leave as UTF-8, unless the text is UTF-8
// already (ZVCHARSET).  The back end only takes the full buffer away
// (write_out: the terminal or pipe's descriptor, or the page's terminal).
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/terminal_codes.h"

namespace {
constexpr size_t OUT_BUFFER_SIZE = 64 * 1024;
char out_buffer[OUT_BUFFER_SIZE];
size_t out_used;

// When the buffer was last written out: the back end decides from it whether
// a statement's end should write out what is waiting (statement_flush_due).
int64_t last_write_ms = INT64_MIN / 2;

void put_raw(const char* p, size_t n) {
    while (n > 0) {
        if (out_used == OUT_BUFFER_SIZE) out_flush();
        size_t room = OUT_BUFFER_SIZE - out_used;
        size_t k = n < room ? n : room;
        std::memcpy(out_buffer + out_used, p, k);
        out_used += k;
        p += k;
        n -= k;
    }
}
}  // namespace

void out_flush() {
    if (out_used == 0) return;
    write_out(out_buffer, out_used);
    last_write_ms = platform_milliseconds();
    out_used = 0;
}

bool out_pending() {
    if (out_used == 0) return false;
    return !platform_is_terminal() || statement_flush_due(last_write_ms);
}

void out_byte(uint8_t c) {
    if (c >= 0x80 && platform_is_terminal() && !platform_text_utf8()) {
        char utf8[4];
        put_raw(utf8, cp437_to_utf8(c, utf8));
        return;
    }
    if (out_used == OUT_BUFFER_SIZE) out_flush();
    out_buffer[out_used++] = static_cast<char>(c);
}

void out_bytes(const char* p, size_t n) {
    if (!platform_is_terminal() || platform_text_utf8()) {
        put_raw(p, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) out_byte(static_cast<uint8_t>(p[i]));
}

void out_sequence(const char* p, size_t n) { put_raw(p, n); }
