// The pieces of argument lists that PRINT, INPUT and LINE INPUT share: the
// "#n" that names a file and the single-byte entries that separate items.
#include <cstdint>

#include "expr/expr.h"
#include "statements/statements.h"

int file_number_after_hash(uint8_t* entry) {
    // Only the low 32 bits count; the file primitives reject what lies
    // outside 0..10 when the first character moves.
    return static_cast<int32_t>(static_cast<uint32_t>(get_integer(entry + 1)));
}

bool is_delimiter_entry(const uint8_t* entry, char delimiter) {
    return entry[0] == static_cast<uint8_t>(delimiter) && entry[1] == 0;
}
