// The fuzz target: one whole interpreter session per input, through the
// interpreter's own entry (zorvan_main), the same way the tests drive it in
// pipe mode.  An input is either typed lines only, or a program file and
// typed lines split at the first line "=====": the program is written to
// p.bas and named on the command line, as `zorvan p.bas` would be started.
//
// The session runs embedded (platform_embed): console output goes to
// /dev/null, the end of input ends the session by an exception instead of
// exit, no host command or external editor is started, and pauses only move
// a clock of their own.  A statement budget raises the break flag as Ctrl-C
// would, so endless BASIC loops end; after the whole budget every statement
// breaks, so the rest of the typed lines cannot run for long either.
//
// The file commands work in a scratch directory that is emptied before each
// input; run the target through fuzz/run, which also shuts it in a private
// file-system view so that KILL, NAME or SAVE cannot reach real files.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "console/console.h"
#include "platform/platform.h"

namespace {

constexpr char PROGRAM_SEPARATOR[] = "\n=====\n";
constexpr long STATEMENTS_PER_BREAK = 20000;
constexpr long STATEMENTS_PER_INPUT = 200000;
// A pipe holds at least this much without a reader, so the whole typed part
// can be written before the session starts.
constexpr size_t MAX_TYPED_BYTES = 60000;

long statements_left;
long statements_until_break;
char scratch[PATH_MAX];

struct Session {
    int argc;
    char* argv[3];
};

void* run_session(void* p) {
    auto* s = static_cast<Session*>(p);
    try {
        zorvan_main(s->argc, s->argv);
    } catch (SessionEnded&) {
    }
    return nullptr;
}

// Everything the last input left in the scratch directory goes (one level of
// subdirectories is enough for what a session can make in its budget).
void empty_directory(const char* path, int depth) {
    DIR* d = opendir(path);
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        char child[PATH_MAX];
        std::snprintf(child, sizeof child, "%s/%s", path, e->d_name);
        struct stat st;
        if (lstat(child, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth < 8) empty_directory(child, depth + 1);
            chmod(child, 0700);
            rmdir(child);
        } else {
            unlink(child);
        }
    }
    closedir(d);
}

bool write_file(const char* name, const uint8_t* data, size_t size) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    return ok;
}

// The typed lines become standard input: a pipe written in full and closed,
// so the session sees its end after the last line.
bool feed_standard_input(const uint8_t* data, size_t size) {
    if (size > MAX_TYPED_BYTES) size = MAX_TYPED_BYTES;
    int p[2];
    if (pipe(p) != 0) return false;
    bool ok = size == 0 || write(p[1], data, size) == static_cast<ssize_t>(size);
    close(p[1]);
    ok = ok && dup2(p[0], STDIN_FILENO) >= 0;
    close(p[0]);
    return ok;
}

const uint8_t* find_separator(const uint8_t* data, size_t size) {
    const size_t n = sizeof PROGRAM_SEPARATOR - 1;
    for (size_t i = 0; i + n <= size; ++i)
        if (std::memcmp(data + i, PROGRAM_SEPARATOR, n) == 0) return data + i;
    return nullptr;
}

}  // namespace

// The statement loop asks this after every statement (fuzz builds only).
bool fuzz_statement_spent() {
    if (statements_left > 0) --statements_left;
    if (statements_left == 0) return true;
    if (--statements_until_break > 0) return false;
    statements_until_break = STATEMENTS_PER_BREAK;
    return true;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("ZORVAN_FUZZ_SCRATCH");
    std::snprintf(scratch, sizeof scratch, "%s/zorvan-fuzz-XXXXXX", base ? base : "/tmp");
    if (!mkdtemp(scratch)) {
        std::perror("zorvan fuzz: scratch directory");
        std::exit(1);
    }
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::perror("zorvan fuzz: /dev/null");
        std::exit(1);
    }
    close(null);
    setenv("HOME", scratch, 1);
    unsetenv("ZVDIR");
    unsetenv("ZVEDITOR");
    platform_embed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (chdir(scratch) != 0) return 0;
    empty_directory(scratch, 0);

    static char program_name[] = "p.bas";
    static char binary_name[] = "zorvan";
    Session s{1, {binary_name, nullptr, nullptr}};
    const uint8_t* typed = data;
    size_t typed_size = size;
    if (const uint8_t* sep = find_separator(data, size)) {
        if (!write_file(program_name, data, static_cast<size_t>(sep - data))) return 0;
        s.argc = 2;
        s.argv[1] = program_name;
        typed = sep + sizeof PROGRAM_SEPARATOR - 1;
        typed_size = size - static_cast<size_t>(typed - data);
    }
    if (!feed_standard_input(typed, typed_size)) return 0;

    statements_left = STATEMENTS_PER_INPUT;
    statements_until_break = STATEMENTS_PER_BREAK;
    break_requested = 0;
    quit_requested = 0;
    platform_restart_input();

    // The interpreter's own thread has a large stack (app/main.cpp), which a
    // FUNCTION recursing a thousand levels needs; so does this one.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, size_t{512} << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attr, run_session, &s) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return 0;
}
