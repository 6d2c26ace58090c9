// Helpers shared by the variable look-up and the reference scanner.
#pragma once
#include <cstdint>

// `open` is at '('; returns the byte after its matching ')', or null when the
// text ends first.  Quoted text is skipped and a function token opens a
// bracket of its own, as in the argument splitter.
uint8_t* find_list_end(uint8_t* open);
