// Disk files as a device of the file table: a buffered C stream per slot,
// read and written byte for byte without any translation.  The interpreter
// has one thread, so the byte transfers skip the stream's lock.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/errors.h"
#include "io/files.h"

namespace {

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

int stream_read(FileSlot& slot) {
    turn_to(slot, READING);
    errno = 0;
    int c = getc_unlocked(slot.stream);
    after_call(c == EOF && ferror_unlocked(slot.stream));
    return c == EOF ? 255 : c;
}

void stream_write(FileSlot& slot, uint8_t c) {
    turn_to(slot, WRITING);
    errno = 0;
    if (putc_unlocked(c, slot.stream) == EOF) {
        // A byte that was not stored is an error even without a number.
        check_io_error();
        raise_io_error(EINVAL);
    }
    errno = 0;
}

// Reads one byte ahead and pushes it back: the end is known only once a read
// has met it, and the read position must not move.
int stream_eof(FileSlot& slot) {
    turn_to(slot, READING);
    errno = 0;
    int c = getc_unlocked(slot.stream);
    if (after_call(c == EOF && ferror_unlocked(slot.stream)) != 0) return 0;
    bool at_end = feof_unlocked(slot.stream) != 0;
    if (c != EOF) after_call(std::ungetc(c, slot.stream) == EOF);
    return at_end ? -1 : 0;
}

void stream_flush(FileSlot&) {}

int64_t stream_position(FileSlot& slot) {
    errno = 0;
    off_t offset = ftello(slot.stream);
    after_call(offset < 0);
    return offset + 1;
}

int64_t stream_length(FileSlot& slot) {
    std::FILE* stream = slot.stream;
    errno = 0;
    off_t here = ftello(stream);
    after_call(here < 0);
    after_call(fseeko(stream, 0, SEEK_END) != 0);
    off_t length = ftello(stream);
    after_call(length < 0);
    after_call(fseeko(stream, here, SEEK_SET) != 0);
    slot.last_transfer = NO_TRANSFER;
    return length;
}

// Written data reaches the disk before the position moves, so another
// program reading the file meanwhile sees it.
void stream_seek(FileSlot& slot, int64_t position) {
    std::FILE* stream = slot.stream;
    errno = 0;
    bool failed = std::fflush(stream) != 0;
    failed |= fsync(fileno(stream)) != 0;
    failed |= fseeko(stream, static_cast<off_t>(position - 1), SEEK_SET) != 0;
    slot.last_transfer = NO_TRANSFER;
    after_call(failed);
}

// The number is free even when closing reports an error.
void stream_close(FileSlot& slot) {
    std::FILE* stream = slot.stream;
    free_slot(slot);
    errno = 0;
    after_call(std::fclose(stream) != 0);
}

void stream_discard(FileSlot& slot) {
    std::fclose(slot.stream);
    free_slot(slot);
}

}  // namespace

const DeviceKind STREAM_DEVICE = {
    stream_read,     stream_write,  stream_eof,  read_bytes_until_eof, stream_flush,
    stream_position, stream_length, stream_seek, stream_close,         stream_discard,
};

void file_open(const char* name, const char* mode, int n) {
    FileSlot& slot = numbered_slot(n);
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
    slot = FileSlot{&STREAM_DEVICE, stream, NO_PORT, NO_TRANSFER};
}
