// The listing: a stored line turned back into source text (LIST, SAVE, the
// editors and the error report), and the LIST command.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/options.h"

// Enough for any stored line spelled out.
constexpr size_t LISTING_TEXT_SIZE = 2048;

// How keywords are spelled in listings (OPTION CASE).  Names, strings and
// comments are always listed as stored.
constexpr int CASE_AS_TABLE = 0;  // "Print", "Select Case", "ZV.Errno"
constexpr int CASE_LOWER = 1;
constexpr int CASE_UPPER = 2;
// option.letter_case (core/options.h) chooses among these.

// Writes the text of the stored line starting at `line` (its MARK_LINE_START,
// or any position from which the rest of a line is to be listed) as a
// zero-terminated string; returns the position just after the line's last
// statement terminator (the next line's marker or the end-of-program mark).
// `out` holds LISTING_TEXT_SIZE characters; the text never runs past them.
uint8_t* line_to_text(const uint8_t* line, char* out);
// The MARK_LINE_START of the stored line that contains p.
uint8_t* start_of_line_containing(uint8_t* p);

// LIST and LIST ALL.
void cmd_list();