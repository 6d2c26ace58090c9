// The file table and the three per-file primitives every reader and writer
// of a file number goes through, plus the rule that turns a failed C library
// call into a BASIC error.
//
// errno is read only after a call that reports failure: the C library may
// leave a stale number behind after a call that worked (glibc does when it
// probes a character device for a terminal), and such a number must not turn
// a successful transfer into an error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "core/errors.h"
#include "io/files.h"

namespace {

#define FREE_SLOT {nullptr, NO_PORT, NO_TRANSFER}

bool slot_in_use(const FileSlot& slot) { return slot.stream != nullptr || slot.port != NO_PORT; }

void free_slot(FileSlot& slot) { slot = FREE_SLOT; }

// The slot of a primitive's file number; the callers deal with 0, the
// console, first, so the primitives accept 0..10 in all.
FileSlot& primitive_slot(int n) {
    if (n < 1 || n > MAX_FILES) signal_error("Invalid file number");
    return FileTable[n - 1];
}

std::FILE* open_stream(FileSlot& slot) {
    if (!slot.stream) signal_error("File number is not open");
    return slot.stream;
}

// A C stream must be repositioned between reading and writing; without it
// the bytes land in the wrong place or are lost.  Reposition at the current
// position, which also drops a pushed-back byte cleanly.
void turn_to(FileSlot& slot, FileTransfer direction) {
    if (slot.last_transfer != NO_TRANSFER && slot.last_transfer != direction) {
        off_t here = ftello(slot.stream);
        if (here >= 0) fseeko(slot.stream, here, SEEK_SET);
        errno = 0;
    }
    slot.last_transfer = direction;
}

bool has_error_text(int err) {
#ifdef __GLIBC__
    return err >= 1 && strerrordesc_np(err) != nullptr;
#else
    return err >= 1 && err < 134;
#endif
}

// After a library call: on failure apply the error rule, on success forget
// whatever errno holds.  Returns the number check_io_error found.
int after_call(bool failed) {
    int found = failed ? check_io_error() : 0;
    errno = 0;
    return found;
}

// Opening a directory for reading works here, and only the first read fails.
// Refused at the open, a directory is reported where any unreadable file is:
// the program loader checks its file with an open, and must fail there while
// the old program is still intact.
void refuse_directory(std::FILE* stream) {
    struct stat st;
    if (fstat(fileno(stream), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    std::fclose(stream);
    raise_io_error(EISDIR);
}

}  // namespace

FileSlot FileTable[MAX_FILES] = {FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT,
                                 FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT, FREE_SLOT};

int check_io_error() {
    int err = errno;
    errno = 0;
    if (has_error_text(err)) raise_io_error(err);
    return err;
}

void raise_io_error(int err) {
    // signal_error keeps a number that is already set, so ZV.Errno shows the
    // library's number rather than the generic 16.
    error_number = err;
    signal_error_literal(std::strerror(err));
}

void file_open(const char* name, const char* mode, int n) {
    if (n < 1 || n > MAX_FILES) signal_error("Invalid file number");
    FileSlot& slot = FileTable[n - 1];
    if (slot_in_use(slot)) signal_error("File number is already open");
    errno = 0;
    std::FILE* stream;
    if (std::strcmp(mode, FILE_MODE_RANDOM) == 0) {
        // Read and write an existing file as it is; create it only when it
        // cannot be opened, and report only that second attempt.
        stream = std::fopen(name, "rb+");
        if (!stream) {
            errno = 0;
            stream = std::fopen(name, "wb+");
        }
        if (stream) fseeko(stream, 0, SEEK_END);
    } else {
        stream = std::fopen(name, mode);
    }
    if (!stream) {
        check_io_error();
        raise_io_error(EINVAL);
    }
    refuse_directory(stream);
    errno = 0;
    slot.stream = stream;
    slot.last_transfer = NO_TRANSFER;
}

void file_close(int n) {
    if (n < 1 || n > MAX_FILES) signal_error("Invalid file number");
    FileSlot& slot = FileTable[n - 1];
    if (!slot_in_use(slot)) signal_error("File number is not open");
    if (slot.stream == nullptr) {
        close(slot.port);
        free_slot(slot);
        return;
    }
    errno = 0;
    bool failed = std::fclose(slot.stream) != 0;
    free_slot(slot);  // free even when the close reports an error
    after_call(failed);
}

void file_close_quietly(int n) {
    if (n < 1 || n > MAX_FILES) return;
    FileSlot& slot = FileTable[n - 1];
    if (slot.stream) std::fclose(slot.stream);
    if (slot.port != NO_PORT) close(slot.port);
    free_slot(slot);
    errno = 0;
}

void close_all_files() {
    for (FileSlot& slot : FileTable) {
        if (slot.stream) std::fclose(slot.stream);
        if (slot.port != NO_PORT) close(slot.port);
        free_slot(slot);
    }
    errno = 0;
}

int find_free_file_number() {
    for (int n = 1; n <= MAX_FILES; ++n)
        if (!slot_in_use(FileTable[n - 1])) return n;
    signal_error("Too many files open");
}

int file_read_char(int n) {
    if (n == 0) return console_read_key();
    FileSlot& slot = primitive_slot(n);
    if (slot.port != NO_PORT) return serial_read_char(slot.port);
    std::FILE* stream = open_stream(slot);
    turn_to(slot, READING);
    errno = 0;
    int c = std::fgetc(stream);
    after_call(c == EOF && std::ferror(stream));
    return c == EOF ? 255 : c;
}

void file_write_char(int n, uint8_t c) {
    if (n == 0) {
        console_put_char(c);
        return;
    }
    FileSlot& slot = primitive_slot(n);
    if (slot.port != NO_PORT) {
        serial_write_char(c, slot.port);
        return;
    }
    std::FILE* stream = open_stream(slot);
    turn_to(slot, WRITING);
    errno = 0;
    if (std::fputc(c, stream) == EOF) {
        // A byte that was not stored is an error even without a number.
        check_io_error();
        raise_io_error(EINVAL);
    }
    errno = 0;
}

// Reads one byte ahead and pushes it back: the end is known only once a read
// has met it, and the read position must not move.
int file_eof_value(int n) {
    if (n == 0) return 0;
    FileSlot& slot = primitive_slot(n);
    if (slot.port != NO_PORT) return serial_at_eof(slot.port);
    std::FILE* stream = open_stream(slot);
    turn_to(slot, READING);
    errno = 0;
    int c = std::fgetc(stream);
    if (after_call(c == EOF && std::ferror(stream)) != 0) return 0;
    bool at_end = std::feof(stream) != 0;
    if (c != EOF) after_call(std::ungetc(c, stream) == EOF);
    return at_end ? -1 : 0;
}

bool file_at_eof(int n) { return file_eof_value(n) != 0; }

void put_counted_string(const uint8_t* s, int file_number) {
    for (int i = 1; i <= s[0]; ++i) file_write_char(file_number, s[i]);
}
