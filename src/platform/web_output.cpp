// Output to the page's terminal through one fixed buffer, as on a Linux
// terminal: code page 437 above 0x7F leaves as UTF-8, escape sequences pass
// as they are, and the terminal draws when the page gets its turn.
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/terminal_codes.h"
#include "platform/web_imports.h"

namespace {
constexpr size_t OUT_BUFFER_SIZE = 64 * 1024;
char out_buffer[OUT_BUFFER_SIZE];
size_t out_used;

// As on a terminal: statement-end flushes at most every 10 ms.
constexpr int64_t STATEMENT_FLUSH_GAP_MS = 10;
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
    zv_write(out_buffer, static_cast<int>(out_used));
    out_used = 0;
    last_write_ms = platform_milliseconds();
}

bool out_pending() {
    return out_used > 0 && platform_milliseconds() - last_write_ms >= STATEMENT_FLUSH_GAP_MS;
}

void out_byte(uint8_t c) {
    if (c >= 0x80) {
        char utf8[4];
        put_raw(utf8, cp437_to_utf8(c, utf8));
        return;
    }
    if (out_used == OUT_BUFFER_SIZE) out_flush();
    out_buffer[out_used++] = static_cast<char>(c);
}

void out_bytes(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) out_byte(static_cast<uint8_t>(p[i]));
}

void out_sequence(const char* p, size_t n) { put_raw(p, n); }
