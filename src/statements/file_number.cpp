// The "#n" that names a file in the argument lists of PRINT, INPUT and
// LINE INPUT.
#include <cstdint>

#include "expr/expr.h"
#include "statements/statements.h"

int file_number_after_hash(Span entry) {
    // Only the low 32 bits count; the file primitives reject what lies
    // outside 0..10 when the first character moves.
    return static_cast<int32_t>(static_cast<uint32_t>(get_integer(Span{entry.start + 1, entry.end})));
}
