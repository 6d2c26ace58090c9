// Our command processor: CLS and DIR are ours, every other command goes to
// the host's shell (platform_run_shell), where the host has one.
#include <strings.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/terminal_codes.h"

namespace {

// "DIR", or DIR with a pattern in quote marks (FILES writes them): the
// pattern is handed to our own listing and never reaches a shell.
bool is_dir_command(const char* command, char* pattern, size_t size) {
    while (*command == ' ') ++command;
    if (strncasecmp(command, "DIR", 3) != 0) return false;
    command += 3;
    if (*command != 0 && *command != ' ') return false;
    while (*command == ' ') ++command;
    size_t n = std::strlen(command);
    while (n > 0 && command[n - 1] == ' ') --n;
    if (n >= 2 && command[0] == '"' && command[n - 1] == '"') ++command, n -= 2;
    if (n >= size) n = size - 1;
    std::memcpy(pattern, command, n);
    pattern[n] = 0;
    return true;
}

}  // namespace

int platform_run_command(const char* command) {
    out_flush();
    if (is_cls_command(command)) {
        platform_clear_screen();
        out_flush();
        return 0;
    }
    char pattern[1024];
    if (is_dir_command(command, pattern, sizeof pattern)) {
        int status = run_dir_command(pattern);
        out_flush();
        return status;
    }
    return platform_run_shell(command);
}
