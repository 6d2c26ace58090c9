// The listing: a stored line turned back into source text (LIST, SAVE, the
// editors and the error report), and the LIST command.
#pragma once
#include <cstddef>
#include <cstdint>

// Enough for any stored line spelled out.
constexpr size_t LISTING_TEXT_SIZE = 2048;

// Writes the text of the stored line starting at `line` (its MARK_LINE_START,
// or any position from which the rest of a line is to be listed) as a
// zero-terminated string; returns the position just after the line's last
// statement terminator (the next line's marker or the end-of-program mark).
uint8_t* line_to_text(const uint8_t* line, char* out);
// The MARK_LINE_START of the stored line that contains p.
uint8_t* start_of_line_containing(uint8_t* p);
