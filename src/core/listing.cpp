// The listing: stored lines back to source text.  It is the tokeniser's
// inverse: a command word gets back the one space the tokeniser dropped after
// it, every other byte is written as stored, so listing a line and tokenising
// the text again gives the same stored bytes.  Where the bytes as stored
// would read differently (a LET the tokeniser would not imply, a keyword
// running into the next word, digits that would become a line number) the
// listing adds what keeps the codes the same.
#include "core/listing.h"

#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"


namespace {

// A LET is written only where the tokeniser would not put it back by itself,
// which depends on the text after it: the listing notes where each LET
// stood and decides when the whole line has been written.  Such a LET is
// followed by a name and, unless it is the last, by a separator: the buffer
// holds no more than one for every two characters.
constexpr int MAX_PENDING_LETS = static_cast<int>(LISTING_TEXT_SIZE / 2);

struct Writer {
    char* start;
    char* out;
    char* limit;  // room for the terminator is kept beyond it
    // After the last byte that is more than a space or a statement separator.
    char* content_end;
    // The last word written was a keyword that a following letter or digit
    // would run into (ThenPrint is a name).
    bool word_open = false;
    uint16_t lets[MAX_PENDING_LETS] = {};  // offsets from start
    int let_count = 0;

    void put(char c) {
        if (out < limit) *out++ = c;
    }
    void put_content(char c) {
        if (word_open && is_name_char(static_cast<uint8_t>(c))) put(' ');
        word_open = false;
        put(c);
        if (c != ' ') content_end = out;
    }
    // Puts `n` characters in at `at`, moving the rest along; what no longer
    // fits is lost from the end.
    void insert(char* at, const char* text, size_t n) {
        if (at + n > limit) return;  // no room left at all
        if (out + n > limit) out = limit - n;
        for (char* q = out; q > at; --q) q[n - 1] = q[-1];
        for (size_t i = 0; i < n; ++i) at[i] = text[i];
        out += n;
        *out = 0;
    }
};

char cased(char c) {
    if (option.letter_case == CASE_LOWER && c >= 'A' && c <= 'Z') return static_cast<char>(c + 0x20);
    if (option.letter_case == CASE_UPPER && c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
    return c;
}

void put_keyword(Writer& w, const char* name) {
    for (const char* c = name; *c; ++c) w.put_content(cased(*c));
}

void put_decimal(Writer& w, unsigned value) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) w.put_content(digits[--n]);
}

char last_char(const char* name) {
    const char* last = name;
    while (last[0] && last[1]) ++last;
    return *last;
}

// The tokeniser takes a keyword that ends like a name only when no letter,
// digit, "_" or "." follows it.
bool needs_word_end(const char* name) {
    const int c = static_cast<uint8_t>(last_char(name));
    return is_name_char(c) || c == '$' || c == '%' || c == '!';
}

void put_command(Writer& w, uint8_t code) {
    const KeywordEntry* row = command_row(code);
    if (!row) return;
    put_keyword(w, row->name);
    if (is_letter(static_cast<uint8_t>(last_char(row->name)))) w.put(' ');
}

// A LET is left out when what follows would get it back from the tokeniser
// (A=1), so it waits for the rest of the line; where the tokeniser would
// read the text another way (LET REM = 1, LET Pi = 3, LET X) or the text
// after it begins with a keyword code, it is written out.
void note_let(Writer& w, const uint8_t* after) {
    after = skip_spaces(after);
    if (!is_name_start(*after) || w.let_count == MAX_PENDING_LETS) {
        put_command(w, codes.cmd_let);
        return;
    }
    w.lets[w.let_count++] = static_cast<uint16_t>(w.out - w.start);
    w.content_end = w.out;
}

// From the last LET to the first, as each decision reads the text after it.
void write_needed_lets(Writer& w) {
    const KeywordEntry* row = command_row(codes.cmd_let);
    char let[8];
    size_t n = 0;
    for (const char* c = row->name; *c; ++c) let[n++] = cased(*c);
    let[n++] = ' ';
    while (w.let_count > 0) {
        char* at = w.start + w.lets[--w.let_count];
        if (!implies_let(reinterpret_cast<const uint8_t*>(at))) w.insert(at, let, n);
    }
}

}  // namespace

uint8_t* line_to_text(const uint8_t* p, char* out) {
    Writer w{out, out, out + LISTING_TEXT_SIZE - 1, out};
    const bool stored_line = *p == MARK_LINE_START;
    bool numbered = false;
    bool statement_start = true;
    for (;;) {
        const uint8_t c = *p;
        if (c == MARK_LINE_START) {
            statement_start = true;
            ++p;
        } else if (c == MARK_LINE_NUMBER) {
            put_decimal(w, static_cast<unsigned>(p[1] << 8 | p[2]));
            numbered = true;
            p += 3;
            if (*p != ' ') w.put(' ');
        } else if (c == MARK_LABEL) {
            const int length = p[1];
            for (int i = 0; i < length; ++i) w.put_content(static_cast<char>(p[2 + i]));
            w.put_content(':');
            p += 2 + length;
            if (*p != 0 && *p != ' ') w.put(' ');
            statement_start = true;
        } else if (c >= TOKEN_BASE) {
            if (statement_start) {
                if (c == codes.cmd_let) note_let(w, p + 1);
                else put_command(w, c);
                statement_start = false;
            } else {
                const KeywordEntry* row = token_row(c);
                if (row) put_keyword(w, row->name);
                w.word_open = row && needs_word_end(row->name);
                statement_start = c == codes.then_ || c == codes.else_;
            }
            ++p;
        } else if (c == 0) {
            ++p;
            if (*p == MARK_LINE_START || *p == 0) break;
            w.put(':');
            w.word_open = false;
            statement_start = true;
        } else {
            w.put_content(static_cast<char>(c));
            if (c != ' ') statement_start = false;
            ++p;
        }
    }
    // Trailing spaces go, and so do empty statements at the end: PRINT 1::
    // lists as Print 1, which is what it lists as once stored again.
    w.out = w.content_end;
    *w.out = 0;
    write_needed_lets(w);
    while (w.out > out && w.out[-1] == ' ') --w.out;
    *w.out = 0;
    // A stored line without a number whose text begins with digits came from
    // a number that was dropped (0, or one above the highest line number):
    // a 0 in front makes the tokeniser drop it again, and not read the digits
    // that follow as the line's number.
    if (stored_line && !numbered && leading_number_length(reinterpret_cast<const uint8_t*>(out)))
        w.insert(out, "0", 1);
    return const_cast<uint8_t*>(p);
}

// Lines are found by walking forward from the start: a backward scan could
// mistake a line number's byte for a line-start marker.  A position past the
// last line gives the last line; one outside program memory is returned as is.
uint8_t* start_of_line_containing(uint8_t* p) {
    if (p < ProgramMemory || p >= ProgramMemory + PROGRAM_MEMORY_SIZE) return p;
    uint8_t* line = ProgramMemory;
    while (*line == MARK_LINE_START) {
        uint8_t* next = end_of_stored_line(line);
        if (p < next || *next != MARK_LINE_START) return line;
        line = next;
    }
    return line;
}
