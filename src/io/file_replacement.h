// Writing a file so that it is never left half written.  The new bytes go to
// a temporary file in the target's own directory, are flushed to the disk,
// and the temporary file takes the target's name by rename only once it is
// complete; on any failure the old file stays byte for byte as it was and
// the temporary file is removed.  The replaced file keeps its permissions
// (and owner, where we may set it); a symbolic link stays a link and the file
// it points at is replaced.  A target that exists but is not a regular file
// (a device, a pipe) has no old contents to keep and is written in place.
//
// SAVE, WEDIT and the full-screen editor's save all write program files
// through write_program_file (io/filesystem.h), which is built on this.
#pragma once
#include <climits>
#include <cstddef>

struct FileReplacement {
    int fd;                     // the file being written; -1 when none
    bool in_place;              // writing straight into a non-regular target
    bool failed;                // a write failed: commit refuses
    size_t used;                // bytes waiting in buffer
    char target[PATH_MAX];      // the name the file gets
    char temporary[PATH_MAX];   // where it is written until then
    char buffer[8192];
};

// Starts replacing `target`, which need not exist.  False when no temporary
// file can be made beside it or an existing target may not be written.
bool replacement_begin(FileReplacement& r, const char* target);
// Appends bytes; a failure is remembered for the commit.
void replacement_write(FileReplacement& r, const void* bytes, size_t n);
// Flushes, fsyncs, gives the file the target's permissions and renames it
// over the target.  False when anything failed: the target is then as it
// was and the temporary file is gone.  Either way `r` is finished.
bool replacement_commit(FileReplacement& r);
// Removes the temporary file and leaves the target alone.
void replacement_abandon(FileReplacement& r);
