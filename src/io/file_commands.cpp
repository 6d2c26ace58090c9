// OPEN, CLOSE and SEEK, and the functions LOC(, LOF(, EOF( and INPUT$( that
// ask about a file number or read from it.
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "io/serial.h"
#include "memory/memory.h"

namespace {

constexpr int MAX_CLOSE_ENTRIES = 99;

// A file number may be written with a "#"; only its low 32 bits count.
int file_number_of(uint8_t* text) {
    text = skip_spaces(text);
    if (*text == '#') ++text;
    return static_cast<int32_t>(get_integer(text));
}
int file_number_of(Span number) {
    if (number.first() == '#') ++number.start;
    return static_cast<int32_t>(get_integer(number));
}

struct OpenMode {
    const char* word;
    const char* mode;
};
const OpenMode OPEN_MODES[] = {
    {"OUTPUT", "wb"},
    {"APPEND", "ab"},
    {"INPUT", "rb"},
    {"RANDOM", FILE_MODE_RANDOM},
};

const char* open_mode_of(Span word) {
    uint8_t text[8];  // room for every mode word: a longer word is none of them
    if (word.length() >= static_cast<int>(sizeof text)) signal_error("Invalid file access mode");
    copy_span(word, text, sizeof text);
    for (const OpenMode& m : OPEN_MODES)
        if (keyword_equal(reinterpret_cast<const char*>(text), m.word)) return m.mode;
    signal_error("Invalid file access mode");
}

bool names_a_port(const char* name) {
    return FOLD_TABLE[static_cast<uint8_t>(name[0])] == FOLD_TABLE[uint8_t{'C'}] &&
           FOLD_TABLE[static_cast<uint8_t>(name[1])] == FOLD_TABLE[uint8_t{'O'}] &&
           FOLD_TABLE[static_cast<uint8_t>(name[2])] == FOLD_TABLE[uint8_t{'M'}];
}

// LOC( and LOF( take a single number without splitting.
FileSlot& function_slot() { return numbered_slot(file_number_of(regs.func_args)); }

uint8_t no_argument[1] = {0};

}  // namespace

// OPEN name FOR mode AS [#]n, or OPEN com-name AS [#]n for a serial port.
void cmd_open() {
    SpanList args;
    const char delimiters[] = {static_cast<char>(codes.for_), static_cast<char>(codes.as), 0};
    split_spans(args, running.arguments, 5, delimiters);
    char* name = args.count > 0 ? get_zstring(args.entry[0]) : get_zstring(no_argument);
    if (args.count == 3 && args.entry[1].first() == codes.as && names_a_port(name)) {
        serial_open(name, args.entry[2]);
        return;
    }
    // FOR and AS may stand in either order: the delimiters are not told apart.
    if (args.count != 5) signal_error("Invalid Syntax");
    const char* mode = open_mode_of(args.entry[2]);
    file_open(name, mode, file_number_of(args.entry[4]));
}

void cmd_close() {
    SpanList args;
    split_spans(args, running.arguments, MAX_CLOSE_ENTRIES, ",");
    if (args.count % 2 == 0) signal_error("Invalid syntax");
    for (int i = 0; i < args.count; i += 2) file_close(file_number_of(args.entry[i]));
}

void cmd_seek() {
    SpanList args;
    split_spans(args, running.arguments, 5, ",");
    if (args.count != 3) signal_error("Invalid syntax");
    FileSlot& slot = numbered_slot(file_number_of(args.entry[0]));
    const DeviceKind& device = device_of(slot);
    // A port, like a free number, has no position to move.
    if (!device.seek) file_not_open();
    int64_t position = get_integer(args.entry[2]);
    if (position < 1) signal_error("Invalid seek position");
    device.seek(slot, position);
}

void fn_loc() {
    FileSlot& slot = function_slot();
    return_integer(device_of(slot).position(slot));
}

void fn_lof() {
    FileSlot& slot = function_slot();
    return_integer(device_of(slot).length(slot));
}

void fn_eof() {
    SpanList args;
    split_function_spans(args, 1);
    if (args.count == 0) signal_error("Invalid syntax");
    return_integer(file_eof_value(file_number_of(args.entry[0])));
}

// INPUT$(count, [#]n): up to count bytes, fewer when the end comes first.
void fn_input_s() {
    SpanList args;
    split_function_spans(args, 3);
    if (args.count != 3) signal_error("Invalid syntax");
    int64_t wanted = get_integer(args.entry[0]);
    if (wanted < 1 || wanted > MAX_STRING_LENGTH) signal_error("Number out of bounds");
    int n = file_number_of(args.entry[2]);
    uint8_t* s = alloc_temp_string();
    s[0] = static_cast<uint8_t>(file_read_bytes(n, s + 1, static_cast<int>(wanted)));
    return_string(s);
}
