// The string result setters every function handler shares: a fresh
// temporary block holds the result, so it lives until the statement ends.
// A string is read only up to its length, so the block is not cleared: the
// caller fills in every byte the length covers.
#include <cstring>

#include "core/errors.h"
#include "expr/expr.h"
#include "memory/memory.h"

uint8_t* new_result_string(int length) {
    if (length > MAX_STRING_LENGTH) signal_error("String too long");
    uint8_t* s = take_string_block();
    s[0] = static_cast<uint8_t>(length);
    return_string(s);
    return s;
}

void return_chars(const uint8_t* chars, int length) {
    uint8_t* s = new_result_string(length);
    std::memcpy(s + 1, chars, static_cast<size_t>(length));
}

void return_text(const char* text) {
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(MAX_STRING_LENGTH)) signal_error("String too long");
    return_chars(reinterpret_cast<const uint8_t*>(text), static_cast<int>(length));
}

void return_text_upto(const char* text, size_t max) {
    size_t length = std::strlen(text);
    if (length > max) length = max;
    return_chars(reinterpret_cast<const uint8_t*>(text), static_cast<int>(length));
}
