// Replacing a file through a temporary one beside it (see the header).
//
// The temporary file lives in the target's directory because rename only
// replaces atomically within one file system; it is hidden (a leading dot)
// and unique (mkstemp), so two savers never write into each other's file.
#include "io/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

void flush_buffer(FileReplacement& r) {
    if (r.used == 0) return;
    if (!r.failed && !write_all(r.fd, r.buffer, r.used)) r.failed = true;
    r.used = 0;
}

// The file a name finally stands for: through symbolic links, so that the
// link survives and what it points at is replaced.  A name that does not
// resolve (no such file yet, a dangling link) is taken as it is.
bool final_name(const char* target, char (&out)[PATH_MAX]) {
    struct stat link;
    if (lstat(target, &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(target, resolved)) return std::snprintf(out, sizeof out, "%s", resolved) < PATH_MAX;
    }
    return std::snprintf(out, sizeof out, "%s", target) < PATH_MAX;
}

// "<dir>/.<name>.XXXXXX" beside the target.
bool temporary_name(const char* target, char (&out)[PATH_MAX]) {
    const char* slash = std::strrchr(target, '/');
    int dir_length = slash ? static_cast<int>(slash - target + 1) : 0;
    const char* base = slash ? slash + 1 : target;
    int n = std::snprintf(out, sizeof out, "%.*s.%s.XXXXXX", dir_length, target, base);
    return n > 0 && n < PATH_MAX;
}

mode_t creation_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The old file's permissions and owner go to the new one; a new file gets
// what fopen would have given it.  Failing to set the owner (we are not
// allowed to) is no reason to refuse the save.
bool copy_attributes(int fd, const char* target) {
    struct stat old;
    if (stat(target, &old) != 0) return fchmod(fd, creation_mode()) == 0;
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // the file then belongs to us, as a rewrite by another program would
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_directory_of(const char* target) {
    char dir[PATH_MAX];
    const char* slash = std::strrchr(target, '/');
    if (!slash) std::strcpy(dir, ".");
    else std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - target + 1), target);
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // a file system that cannot sync a directory still renamed
    close(fd);
}

}  // namespace

bool replacement_begin(FileReplacement& r, const char* target) {
    r.fd = -1;
    r.in_place = false;
    r.failed = false;
    r.used = 0;
    r.temporary[0] = 0;
    if (!final_name(target, r.target)) return false;
    struct stat old;
    if (stat(r.target, &old) == 0) {
        if (S_ISDIR(old.st_mode) || access(r.target, W_OK) != 0) return false;
        if (!S_ISREG(old.st_mode)) {
            r.in_place = true;
            r.fd = open(r.target, O_WRONLY | O_TRUNC | O_CLOEXEC);
            return r.fd >= 0;
        }
    }
    if (!temporary_name(r.target, r.temporary)) return false;
    r.fd = mkostemp(r.temporary, O_CLOEXEC);
    if (r.fd < 0) {
        r.temporary[0] = 0;
        return false;
    }
    return true;
}

void replacement_write(FileReplacement& r, const void* bytes, size_t n) {
    const char* p = static_cast<const char*>(bytes);
    while (n > 0 && !r.failed) {
        if (r.used == sizeof r.buffer) flush_buffer(r);
        size_t room = sizeof r.buffer - r.used;
        size_t k = n < room ? n : room;
        std::memcpy(r.buffer + r.used, p, k);
        r.used += k;
        p += k;
        n -= k;
    }
}

bool replacement_commit(FileReplacement& r) {
    if (r.fd < 0) return false;
    flush_buffer(r);
    bool ok = !r.failed;
    if (r.in_place) {
        ok = close(r.fd) == 0 && ok;
        r.fd = -1;
        return ok;
    }
    ok = ok && fsync(r.fd) == 0;
    ok = ok && copy_attributes(r.fd, r.target);
    ok = close(r.fd) == 0 && ok;
    r.fd = -1;
    ok = ok && rename(r.temporary, r.target) == 0;
    if (!ok) {
        unlink(r.temporary);
        r.temporary[0] = 0;
        return false;
    }
    r.temporary[0] = 0;
    sync_directory_of(r.target);
    return true;
}

void replacement_abandon(FileReplacement& r) {
    if (r.fd >= 0) close(r.fd);
    r.fd = -1;
    if (r.temporary[0]) unlink(r.temporary);
    r.temporary[0] = 0;
}
