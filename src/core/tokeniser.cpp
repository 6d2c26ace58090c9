// The tokeniser: one line of source text into the stored form described in
// core/tokens.h.  Keywords become one-byte codes, a leading line number a
// three-byte field, a leading label a length-prefixed field; everything else
// stays text.  One pass, no allocation, no errors: text that is not BASIC is
// kept and reported when it runs.
#include <cstring>

#include "console/console.h"
#include "core/keywords.h"
#include "core/tokens.h"

uint8_t TokenBuffer[TOKEN_BUFFER_SIZE];

// The worst line is a one-digit line number followed by 254 colons: the
// four header bytes, 1 + 2 * 253 bytes of empty statements and three zeros.
// Nothing else grows faster than two bytes per input character, so the
// tokeniser writes without bounds checks.
static_assert(TOKEN_BUFFER_SIZE >= 4 + 1 + 2 * (MAX_LINE_LENGTH - 2) + 3);

namespace {

bool is_hex_digit(int c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool is_type_suffix(int c) { return c == '$' || c == '%' || c == '!'; }

// Bit 7 goes and control characters become spaces, strings and comments
// included, so that 0x00..0x03 can only ever be markers in the output.
void normalise(uint8_t* text) {
    for (uint8_t* p = text; *p; ++p) {
        uint8_t c = *p & 0x7F;
        if (c < 0x20 || c == 0x7F) c = ' ';
        *p = c;
    }
}

// Matches one keyword at p: letters in any case, a space in the keyword
// matching a run of spaces, spaces allowed before a keyword's "(".  Returns
// the position after the match, or null.
const uint8_t* match_keyword(const uint8_t* p, const char* keyword) {
    for (const auto* k = reinterpret_cast<const uint8_t*>(keyword); *k; ++k) {
        if (*k == ' ') {
            if (*p != ' ') return nullptr;
            p = skip_spaces(p);
            continue;
        }
        if (*k == '(') p = skip_spaces(p);
        if (FOLD_TABLE[*p] != FOLD_TABLE[*k]) return nullptr;
        ++p;
    }
    return p;
}

struct KeywordMatch {
    uint8_t code;
    const uint8_t* end;
};

// Commands: the longest whole-word match wins, the earlier row on a tie, so
// "End If" beats "End" and "Exit For" beats "Exit".
bool match_command(const uint8_t* p, KeywordMatch* found) {
    size_t best = 0;
    for (int row = 0; row < command_table_size - 1; ++row) {
        const char* name = CommandTable[row].name;
        const uint8_t* end = match_keyword(p, name);
        if (!end || is_name_char(*end)) continue;
        size_t length = std::strlen(name);
        if (length > best) {
            best = length;
            *found = KeywordMatch{static_cast<uint8_t>(TOKEN_BASE + row), end};
        }
    }
    return best > 0;
}

// A keyword ending like a name must not run on into one (TOTAL is no "To");
// one ending in "(" or an operator character may (A+B, X<>Y).
bool needs_word_end(const char* name) {
    int last = static_cast<uint8_t>(name[std::strlen(name) - 1]);
    return is_name_char(last) || is_type_suffix(last);
}

// Everything else: the first acceptable row wins, which is why the table
// lists "<=" before "<" and "Rnd(" before "Rnd".
bool match_token(const uint8_t* p, KeywordMatch* found) {
    for (int row = 0; row < token_table_size - 1; ++row) {
        const char* name = TokenTable[row].name;
        const uint8_t* end = match_keyword(p, name);
        if (!end || (needs_word_end(name) && is_name_char(*end))) continue;
        *found = KeywordMatch{static_cast<uint8_t>(TOKEN_BASE + row), end};
        return true;
    }
    return false;
}

// Length of a label at p (a name directly followed by ":"), or 0.
int label_length(const uint8_t* p) {
    if (!is_name_start(*p)) return 0;
    int length = 1;
    while (is_name_char(p[length])) ++length;
    return (length <= MAX_LABEL_LENGTH && p[length] == ':') ? length : 0;
}

// True when the name at p is assigned to: name, suffix, an index list when
// it starts within the first 32 characters, then "=".  Such a statement gets
// an implied LET so the statement loop needs no special case for it.  The 32
// are counted as the line is stored: the spaces before the bracket are
// dropped, so they do not count, and the listing gives back the same answer.
bool assignment_follows(const uint8_t* p) {
    const uint8_t* start = p;
    while (is_name_char(*p)) ++p;
    if (is_type_suffix(*p)) ++p;
    const auto name_length = p - start;
    p = skip_spaces(p);
    if (*p == '(' && name_length + 1 <= MAX_LABEL_LENGTH) {
        int depth = 0;
        for (;;) {
            if (*p == 0) return false;
            if (*p == '"') {
                const uint8_t* close = reinterpret_cast<const uint8_t*>(std::strchr(reinterpret_cast<const char*>(p + 1), '"'));
                if (!close) return false;
                p = close + 1;
                continue;
            }
            if (*p == '(') ++depth;
            if (*p == ')' && --depth == 0) break;
            ++p;
        }
        p = skip_spaces(p + 1);
    }
    return *p == '=';
}

bool precedes_bracket_without_space(uint8_t c) { return is_name_char(c) || is_type_suffix(c); }

struct Scan {
    const uint8_t* in;
    uint8_t* out;
    uint8_t* header_end;  // nothing before this is text: trimming stops here
    bool statement_start = true;
    bool label_allowed = true;
};

void copy_string_literal(Scan& s) {
    *s.out++ = *s.in++;
    while (*s.in && *s.in != '"') *s.out++ = *s.in++;
    *s.out++ = '"';  // supplied when the line ends inside the string
    if (*s.in) ++s.in;
}

void copy_rest_of_line(Scan& s) {
    while (*s.in) *s.out++ = *s.in++;
}

// A colon ends the statement; each further colon of a run becomes a space and
// a terminator, so no two terminators ever meet inside a line.
void end_statement(Scan& s) {
    *s.out++ = 0;
    ++s.in;
    while (*s.in == ':') {
        *s.out++ = ' ';
        *s.out++ = 0;
        ++s.in;
    }
    s.statement_start = true;
}

void copy_number(Scan& s) {
    while (is_digit(*s.in) || *s.in == '.' || *s.in == 'E' || *s.in == 'e') {
        bool exponent = *s.in == 'E' || *s.in == 'e';
        *s.out++ = *s.in++;
        if (exponent && (*s.in == '+' || *s.in == '-')) *s.out++ = *s.in++;
    }
    s.statement_start = false;
}

// The command word, or the "?" shorthand, where a statement begins.  The one
// space after it is dropped: the listing puts exactly one back.  Returns
// false when the line is finished (REM keeps the rest of the line as text).
bool write_command(Scan& s, uint8_t code, const uint8_t* end) {
    *s.out++ = code;
    s.in = end;
    // "?" ends in no letter but stands for PRINT, so it drops its space too.
    if ((is_letter(end[-1]) || code == codes.cmd_print) && *s.in == ' ') ++s.in;
    s.statement_start = s.label_allowed = false;
    if (code != codes.cmd_rem) return true;
    copy_rest_of_line(s);
    return false;
}

void write_label(Scan& s, int length) {
    *s.out++ = MARK_LABEL;
    *s.out++ = static_cast<uint8_t>(length);
    std::memcpy(s.out, s.in, length);
    s.out += length;
    s.in += length + 1;  // and the colon
    s.label_allowed = false;
}

void copy_name(Scan& s) {
    if (s.statement_start && assignment_follows(s.in)) *s.out++ = codes.cmd_let;
    while (is_name_char(*s.in)) *s.out++ = *s.in++;
    s.statement_start = s.label_allowed = false;
}

// An array or function reference is stored without a space before its "(".
// The line header is not text: a line number's low byte may look like a letter.
void copy_other_character(Scan& s) {
    if (*s.in == '(') {
        uint8_t* q = s.out;
        while (q > s.header_end && q[-1] == ' ') --q;
        if (q < s.out && q > s.header_end && precedes_bracket_without_space(q[-1])) s.out = q;
    }
    *s.out++ = *s.in++;
    s.statement_start = s.label_allowed = false;
}

void read_line_number(Scan& s, EncodeMode mode) {
    const size_t length = leading_number_length(s.in);
    if (!length) return;
    int value = 0;
    for (const uint8_t* p = skip_spaces(s.in); is_digit(*p); ++p) value = value * 10 + (*p - '0');
    if (mode == EncodeMode::program && value >= 1 && value <= MAX_LINE_NUMBER) {
        *s.out++ = MARK_LINE_NUMBER;
        *s.out++ = static_cast<uint8_t>(value >> 8);
        *s.out++ = static_cast<uint8_t>(value & 0xFF);
    }
    s.in += length;
}

// One step of the scan; false when the rest of the line has been consumed.
bool scan_step(Scan& s) {
    const uint8_t c = *s.in;
    KeywordMatch m{};
    switch (c) {
        case 0: return false;
        case ' ': *s.out++ = *s.in++; return true;
        case '"':
            // Past a string no byte is the first of its statement, so a
            // keyword after it is no command: that is how the statement loop
            // and the listing read it.
            copy_string_literal(s);
            s.statement_start = false;
            return true;
        case '\'': copy_rest_of_line(s); return false;
        case ':': end_statement(s); return true;
        default: break;
    }
    if (is_digit(c) || c == '.') {
        copy_number(s);
        return true;
    }
    if (s.statement_start) {
        if (c == '?') return write_command(s, codes.cmd_print, s.in + 1);
        if (match_command(s.in, &m)) return write_command(s, m.code, m.end);
        if (int length = s.label_allowed ? label_length(s.in) : 0) {
            write_label(s, length);
            return true;
        }
    } else if (match_token(s.in, &m)) {
        *s.out++ = m.code;
        s.in = m.end;
        // A command may follow THEN or ELSE of a single-line IF.
        s.statement_start = m.code == codes.then_ || m.code == codes.else_;
        return true;
    }
    if (is_name_start(c)) copy_name(s);
    else copy_other_character(s);
    return true;
}

}  // namespace

// A leading decimal number is the line number; the run of hex digits is
// measured first so that an eight-digit hex constant is never taken for one.
size_t leading_number_length(const uint8_t* text) {
    const uint8_t* p = skip_spaces(text);
    int hex_digits = 0;
    while (hex_digits < 8 && is_hex_digit(p[hex_digits])) ++hex_digits;
    if (hex_digits == 0 || hex_digits == 8 || !is_digit(*p)) return 0;
    while (is_digit(*p)) ++p;
    return static_cast<size_t>(p - text);
}

// What the scan does with a name where a statement starts: a command word or
// a label takes precedence, and an assignment gets its LET.
bool implies_let(const uint8_t* text) {
    const uint8_t* p = skip_spaces(text);
    KeywordMatch m{};
    return is_name_start(*p) && !match_command(p, &m) && !label_length(p) && assignment_follows(p);
}

// The tokenised form of `text` at `out`; returns its length.
static size_t encode(uint8_t* text, uint8_t* out, EncodeMode mode) {
    normalise(text);
    Scan s{text, out, out};
    if (mode == EncodeMode::program) *s.out++ = MARK_LINE_START;
    read_line_number(s, mode);
    s.header_end = s.out;
    while (scan_step(s)) {
    }
    while (s.out > s.header_end && s.out[-1] == ' ') --s.out;
    for (int i = 0; i < 3; ++i) *s.out++ = 0;
    return static_cast<size_t>(s.out - out);
}

void encode_line(EncodeMode mode) {
    InputBuffer[INPUT_BUFFER_SIZE - 1] = 0;
    encode(InputBuffer, TokenBuffer, mode);
}

// Tokenised in a buffer of its own, with room for the worst growth, so that
// only a form that fits reaches TokenBuffer.
bool encode_long_line(uint8_t* text, EncodeMode mode) {
    static uint8_t wide[4 + 2 * MAX_PROGRAM_FILE_LINE + 3];
    size_t n = encode(text, wide, mode);
    if (n > TOKEN_BUFFER_SIZE) return false;
    std::memcpy(TokenBuffer, wide, n);
    return true;
}
