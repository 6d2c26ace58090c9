// The listing: stored lines back to source text.  It is the tokeniser's
// inverse: a command word gets back the one space the tokeniser dropped after
// it, every other byte is written as stored, so listing a line and tokenising
// the text again gives the same stored bytes.
#include "core/listing.h"

#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"

int option_case = CASE_AS_TABLE;

namespace {

struct Writer {
    char* out;
    char* limit;  // room for the terminator is kept beyond it
    void put(char c) {
        if (out < limit) *out++ = c;
    }
};

void put_keyword(Writer& w, const char* name) {
    for (; *name; ++name) {
        char c = *name;
        if (option_case == CASE_LOWER && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
        if (option_case == CASE_UPPER && c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        w.put(c);
    }
}

void put_decimal(Writer& w, unsigned value) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) w.put(digits[--n]);
}

bool ends_with_letter(const char* name) {
    const char* last = name;
    while (last[0] && last[1]) ++last;
    return is_letter(static_cast<uint8_t>(*last));
}

// LET, typed or implied, is never listed: the statement reads as A=1.
void put_command(Writer& w, uint8_t code) {
    const KeywordEntry* row = command_row(code);
    if (code == codes.cmd_let || !row) return;
    put_keyword(w, row->name);
    if (ends_with_letter(row->name)) w.put(' ');
}

}  // namespace

uint8_t* line_to_text(const uint8_t* p, char* out) {
    Writer w{out, out + LISTING_TEXT_SIZE - 1};
    bool statement_start = true;
    for (;;) {
        const uint8_t c = *p;
        if (c == MARK_LINE_START) {
            statement_start = true;
            ++p;
        } else if (c == MARK_LINE_NUMBER) {
            put_decimal(w, static_cast<unsigned>(p[1] << 8 | p[2]));
            p += 3;
            if (*p != ' ') w.put(' ');
        } else if (c == MARK_LABEL) {
            const int length = p[1];
            for (int i = 0; i < length; ++i) w.put(static_cast<char>(p[2 + i]));
            w.put(':');
            p += 2 + length;
            if (*p != 0 && *p != ' ') w.put(' ');
            statement_start = true;
        } else if (c >= TOKEN_BASE) {
            if (statement_start) {
                put_command(w, c);
                statement_start = false;
            } else {
                if (const KeywordEntry* row = token_row(c)) put_keyword(w, row->name);
                statement_start = c == codes.then_ || c == codes.else_;
            }
            ++p;
        } else if (c == 0) {
            ++p;
            if (*p == MARK_LINE_START || *p == 0) break;
            w.put(':');
            statement_start = true;
        } else {
            w.put(static_cast<char>(c));
            if (c != ' ') statement_start = false;
            ++p;
        }
    }
    while (w.out > out && w.out[-1] == ' ') --w.out;
    *w.out = 0;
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
