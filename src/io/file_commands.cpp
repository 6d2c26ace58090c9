// OPEN, CLOSE and SEEK, and the functions LOC(, LOF(, EOF( and INPUT$( that
// ask about a file number or read from it.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "memory/memory.h"

namespace {

constexpr int MAX_CLOSE_ENTRIES = 99;

// A file number may be written with a "#"; only its low 32 bits count.
int file_number_of(uint8_t* text) {
    text = skip_spaces(text);
    if (*text == '#') ++text;
    return static_cast<int32_t>(get_integer(text));
}

// The stream of a number that SEEK, LOC or LOF works on.
FileSlot& numbered_slot(int n) {
    if (n < 1 || n > MAX_FILES) signal_error("Invalid file number");
    return FileTable[n - 1];
}

std::FILE* stream_of(const FileSlot& slot) {
    if (!slot.stream) signal_error("File number is not open");
    return slot.stream;
}

// A position call either works or is reported by the error rule.
void positioned(bool failed) {
    if (failed) check_io_error();
    errno = 0;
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

const char* open_mode_of(const uint8_t* word) {
    for (const OpenMode& m : OPEN_MODES)
        if (keyword_equal(reinterpret_cast<const char*>(word), m.word)) return m.mode;
    signal_error("Invalid file access mode");
}

bool names_a_port(const char* name) {
    return FOLD_TABLE[static_cast<uint8_t>(name[0])] == FOLD_TABLE[uint8_t{'C'}] &&
           FOLD_TABLE[static_cast<uint8_t>(name[1])] == FOLD_TABLE[uint8_t{'O'}] &&
           FOLD_TABLE[static_cast<uint8_t>(name[2])] == FOLD_TABLE[uint8_t{'M'}];
}

void return_integer(int64_t value) {
    regs.result_integer = value;
    regs.result_type = TYPE_INTEGER;
}

// LOC( and LOF( take a single number without splitting.
FileSlot& function_slot() {
    return numbered_slot(file_number_of(regs.func_args));
}

uint8_t no_argument[1] = {0};

}  // namespace

// OPEN name FOR mode AS [#]n, or OPEN com-name AS [#]n for a serial port.
void cmd_open() {
    ArgumentList args;
    const char delimiters[] = {static_cast<char>(codes.for_), static_cast<char>(codes.as), 0};
    split_into(args, statement_arguments, 5, delimiters);
    char* name = get_zstring(args.count > 0 ? args.entry[0] : no_argument);
    if (args.count == 3 && args.entry[1][0] == codes.as && names_a_port(name)) {
        serial_open(name, args.entry[2]);
        return;
    }
    // FOR and AS may stand in either order: the delimiters are not told apart.
    if (args.count != 5) signal_error("Invalid Syntax");
    const char* mode = open_mode_of(args.entry[2]);
    file_open(name, mode, file_number_of(args.entry[4]));
}

void cmd_close() {
    ArgumentList args;
    split_into(args, statement_arguments, MAX_CLOSE_ENTRIES, ",");
    if (args.count % 2 == 0) signal_error("Invalid syntax");
    for (int i = 0; i < args.count; i += 2) file_close(file_number_of(args.entry[i]));
}

void cmd_seek() {
    ArgumentList args;
    split_into(args, statement_arguments, 5, ",");
    if (args.count != 3) signal_error("Invalid syntax");
    FileSlot& slot = numbered_slot(file_number_of(args.entry[0]));
    std::FILE* stream = stream_of(slot);
    int64_t position = get_integer(args.entry[2]);
    if (position < 1) signal_error("Invalid seek position");
    // Written data reaches the disk before the position moves, so another
    // program reading the file meanwhile sees it.
    errno = 0;
    bool failed = std::fflush(stream) != 0;
    failed |= fsync(fileno(stream)) != 0;
    failed |= fseeko(stream, static_cast<off_t>(position - 1), SEEK_SET) != 0;
    slot.last_transfer = NO_TRANSFER;
    positioned(failed);
}

void fn_loc() {
    FileSlot& slot = function_slot();
    if (slot.port != NO_PORT) return return_integer(serial_bytes_waiting(slot.port));
    std::FILE* stream = stream_of(slot);
    errno = 0;
    off_t offset = ftello(stream);
    positioned(offset < 0);
    return_integer(offset + 1);
}

void fn_lof() {
    FileSlot& slot = function_slot();
    if (slot.port != NO_PORT) return return_integer(0);
    std::FILE* stream = stream_of(slot);
    errno = 0;
    off_t here = ftello(stream);
    positioned(here < 0);
    positioned(fseeko(stream, 0, SEEK_END) != 0);
    off_t length = ftello(stream);
    positioned(length < 0);
    positioned(fseeko(stream, here, SEEK_SET) != 0);
    slot.last_transfer = NO_TRANSFER;
    return_integer(length);
}

void fn_eof() {
    ArgumentList args;
    split_into(args, regs.func_args, 1, ",");
    if (args.count == 0) signal_error("Invalid syntax");
    return_integer(file_eof_value(file_number_of(args.entry[0])));
}

// INPUT$(count, [#]n): up to count bytes, fewer when the end comes first.
void fn_input_s() {
    ArgumentList args;
    split_into(args, regs.func_args, 3, ",");
    if (args.count != 3) signal_error("Invalid syntax");
    int64_t wanted = get_integer(args.entry[0]);
    if (wanted < 1 || wanted > MAX_STRING_LENGTH) signal_error("Number out of bounds");
    int n = file_number_of(args.entry[2]);
    uint8_t* s = alloc_temp_string();
    int length = 0;
    while (length < wanted && !file_at_eof(n)) s[1 + length++] = static_cast<uint8_t>(file_read_char(n));
    s[0] = static_cast<uint8_t>(length);
    regs.result_string = s;
    regs.result_type = TYPE_STRING;
}

// Until the serial-port module is linked in, a port cannot be opened, and so
// no slot ever holds one for the other routines to meet.
__attribute__((weak)) void serial_open(const char*, uint8_t*) {
    signal_error("Cannot open port: $", std::strerror(ENOENT));
}
__attribute__((weak)) int serial_read_char(PortHandle) {
    not_built_yet();
    return 255;
}
__attribute__((weak)) void serial_write_char(uint8_t, PortHandle) { not_built_yet(); }
__attribute__((weak)) int serial_at_eof(PortHandle) {
    not_built_yet();
    return 1;
}
__attribute__((weak)) int64_t serial_bytes_waiting(PortHandle) {
    not_built_yet();
    return 0;
}
