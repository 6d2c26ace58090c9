// The program store: the stored program as lines of source text going in and
// coming out.  The loader, WEDIT and the editors change program memory only
// through here; the statement loop and the scanners read it in place.
#include <cstring>

#include "console/console.h"
#include "core/errors.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"

namespace {

// Appends the tokenised line in TokenBuffer at `end` of the block `memory`:
// its header, its statements up to the two extra zeros, and one zero; the
// end mark follows.  The program and its end mark must stay inside the
// block: a line that does not fit raises "Not enough memory".
uint8_t* append_tokenised_line(uint8_t* memory, uint8_t* end) {
    const uint8_t* src = TokenBuffer;
    size_t header = 1 + (src[1] == MARK_LINE_NUMBER ? 3 : 0);
    const uint8_t* body = src + header;
    size_t n = 0;
    while (!(body[n] == 0 && body[n + 1] == 0)) ++n;
    size_t total = header + n + 1;
    if (end + total + 2 > memory + PROGRAM_MEMORY_SIZE) signal_error("Not enough memory");
    std::memcpy(end, src, header + n);
    end[header + n] = 0;
    end += total;
    end[0] = end[1] = 0;
    return end;
}

// A new program is built here and replaces the stored one only once every
// line of it has been stored: a replacement that fails part way (a line too
// long, memory full, a break) leaves the old program as it was.
alignas(8) uint8_t StagedProgram[PROGRAM_MEMORY_SIZE];

// The tokeniser works in InputBuffer and TokenBuffer, and the statement that
// asked for the change may be running from TokenBuffer (a typed line), so the
// buffer is put back once the lines are stored.
uint8_t saved_tokens[TOKEN_BUFFER_SIZE];
void save_tokens() { std::memcpy(saved_tokens, TokenBuffer, TOKEN_BUFFER_SIZE); }
void restore_tokens() { std::memcpy(TokenBuffer, saved_tokens, TOKEN_BUFFER_SIZE); }

uint8_t* encode_and_append(const char* text, uint8_t* memory, uint8_t* end) {
    if (reinterpret_cast<const uint8_t*>(text) != InputBuffer) {
        size_t n = std::strlen(text);
        if (n > static_cast<size_t>(MAX_LINE_LENGTH)) n = MAX_LINE_LENGTH;
        std::memcpy(InputBuffer, text, n);
        InputBuffer[n] = 0;
    }
    encode_line(EncodeMode::program);
    return append_tokenised_line(memory, end);
}

// A line of a program file, which may be longer than a typed one.
uint8_t FileLineText[MAX_PROGRAM_FILE_LINE + 1];

uint8_t* encode_long_and_append(uint8_t* text, uint8_t* memory, uint8_t* end) {
    if (!encode_long_line(text, EncodeMode::program)) signal_error("Line is too long");
    return append_tokenised_line(memory, end);
}

}  // namespace

int replacing_line_number;
const char* loading_file_name;
unsigned program_generation;

void replace_program(ProgramLineSource source) {
    save_tokens();
    uint8_t* end = StagedProgram;
    end[0] = end[1] = 0;
    try {
        for (replacing_line_number = 1; source.next(source.context, FileLineText); ++replacing_line_number)
            end = encode_long_and_append(FileLineText, StagedProgram, end);
    } catch (...) {
        replacing_line_number = 0;
        restore_tokens();
        throw;
    }
    replacing_line_number = 0;
    restore_tokens();
    std::memcpy(ProgramMemory, StagedProgram, static_cast<size_t>(end + 2 - StagedProgram));
    ++program_generation;
}

void append_program_line(const char* text) {
    save_tokens();
    ++program_generation;
    encode_and_append(text, ProgramMemory, program_end());
    restore_tokens();
}

uint8_t* first_program_line() { return ProgramMemory[0] == MARK_LINE_START ? ProgramMemory : nullptr; }

uint8_t* next_program_line(const uint8_t* line) {
    uint8_t* next = end_of_stored_line(line);
    return *next == MARK_LINE_START ? next : nullptr;
}

int program_line_count() {
    int n = 0;
    for (uint8_t* line = first_program_line(); line; line = next_program_line(line)) ++n;
    return n;
}

uint8_t* program_line(int n) {
    uint8_t* line = first_program_line();
    for (; line && n > 1; --n) line = next_program_line(line);
    return n == 1 ? line : nullptr;
}

bool program_line_text(int n, char* out) {
    uint8_t* line = n >= 1 ? program_line(n) : nullptr;
    if (!line) {
        out[0] = 0;
        return false;
    }
    line_to_text(line, out);
    return true;
}
