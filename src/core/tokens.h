// The tokenised line format, shared by every reader of stored or typed text.
//
//   [MARK_LINE_START] [MARK_LINE_NUMBER hi lo] [MARK_LABEL len chars]
//   statement 0x00 statement 0x00 ... 0x00 0x00
//
// Inside a statement every byte is 0x20..0x7E or a keyword code (>= 0x80).
// The two line-number bytes may be anything, so readers step over the field.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t MARK_LINE_START = 0x01;
constexpr uint8_t MARK_LINE_NUMBER = 0x02;
constexpr uint8_t MARK_LABEL = 0x03;

constexpr int MAX_LINE_LENGTH = 255;
constexpr int MAX_LABEL_LENGTH = 32;
constexpr int MAX_LINE_NUMBER = 65001;

// A line of 255 colons tokenises to 513 bytes in program mode.
constexpr size_t TOKEN_BUFFER_SIZE = 520;
extern uint8_t TokenBuffer[TOKEN_BUFFER_SIZE];

enum class EncodeMode { program, immediate };

// Tokenises InputBuffer (normalising it in place) into TokenBuffer.
// Never raises an error: bad text is stored and reported when it runs.
void encode_line(EncodeMode mode);

// How many characters at the start of a line the tokeniser takes as its line
// number (spaces before it included), or 0 when the line has none.  Such a
// number is consumed even when it is out of range and so not stored.
size_t leading_number_length(const uint8_t* text);
// True when the tokeniser, at the start of a statement, would put an implied
// LET before this text: an assignment to a name that is no command word.
bool implies_let(const uint8_t* text);
// A program file's line may be longer than a typed one: SAVE writes the
// listing, and a stored line lists longer than it was typed ("?1:?1" as
// "Print 1:Print 1"), at most six characters for each one typed.  Such a
// line is read up to this length and refused only when its tokenised form
// does not fit TokenBuffer.
constexpr int MAX_PROGRAM_FILE_LINE = 2047;
// Tokenises `text` (zero-terminated, at most MAX_PROGRAM_FILE_LINE bytes,
// normalised in place) into TokenBuffer; false, TokenBuffer untouched, when
// the tokenised form does not fit.
bool encode_long_line(uint8_t* text, EncodeMode mode);

// Character classes of names and numbers, used by every scanner of text.
inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_name_start(int c) { return is_letter(c) || c == '_'; }
inline bool is_name_char(int c) { return is_letter(c) || is_digit(c) || c == '_' || c == '.'; }

inline const uint8_t* skip_spaces(const uint8_t* p) {
    while (*p == ' ') ++p;
    return p;
}
inline uint8_t* skip_spaces(uint8_t* p) {
    while (*p == ' ') ++p;
    return p;
}
