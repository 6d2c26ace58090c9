// Storing into variables: the string store every assignment shares.
#include <cstring>

#include "core/errors.h"
#include "vars/vars.h"

void store_string(uint8_t* target, const uint8_t* chars, int length, int max_length) {
    if (length > max_length) signal_error("String too long");
    std::memmove(target + 1, chars, static_cast<size_t>(length));
    target[0] = static_cast<uint8_t>(length);
}
