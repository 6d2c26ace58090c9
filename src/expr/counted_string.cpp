// Conversions between counted strings (length byte first) and zero-terminated
// text, done in place so that no buffer beyond the caller's is needed.
#include <cstring>

#include "core/errors.h"
#include "expr/expr.h"

void to_counted_string(uint8_t* buffer) {
    size_t n = std::strlen(reinterpret_cast<char*>(buffer));
    if (n > static_cast<size_t>(MAX_STRING_LENGTH)) signal_error("String too long");
    std::memmove(buffer + 1, buffer, n);
    buffer[0] = static_cast<uint8_t>(n);
}

void to_zstring(uint8_t* buffer) {
    uint8_t n = buffer[0];
    std::memmove(buffer, buffer + 1, n);
    buffer[n] = 0;
}

void copy_counted_string(CountedString* dst, const CountedString* src) {
    // memmove: a caller may copy a string onto itself or an overlapping slot.
    std::memmove(dst, src, static_cast<size_t>(src[0]) + 1);
}

void append_counted_string(CountedString* dst, const CountedString* src) {
    uint8_t added = src[0];  // read first: src may be dst itself
    std::memmove(dst + 1 + dst[0], src + 1, added);
    dst[0] = static_cast<uint8_t>(dst[0] + added);
}
