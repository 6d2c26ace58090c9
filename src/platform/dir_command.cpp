// The DIR command of our command processor: the entries of a directory, or
// those matching a pattern with "*" and "?" (case ignored), one per line with
// their size or <DIR>.  Nothing here goes near a shell.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

// "*" matches any run of characters, "?" any one; letters match either case.
bool wildcard_match(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern, ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == 0;
}

static void put_line(const char* text) {
    out_bytes(text, std::strlen(text));
    out_bytes("\r\n", 2);
}

// `pattern` may name a directory, or end in a file pattern after a "/".
int run_dir_command(const char* pattern) {
    char directory[4096] = ".";
    const char* filter = "*";
    if (pattern && *pattern) {
        struct stat st;
        const char* slash = std::strrchr(pattern, '/');
        if (stat(pattern, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::snprintf(directory, sizeof directory, "%s", pattern);
        } else if (slash) {
            int len = static_cast<int>(slash - pattern);
            std::snprintf(directory, sizeof directory, "%.*s", len, pattern);
            if (len == 0) std::strcpy(directory, "/");
            filter = slash + 1;
        } else {
            filter = pattern;
        }
    }
    DIR* dir = opendir(directory);
    if (!dir) {
        put_line("File not found");
        return 1;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        if (wildcard_match(filter, entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (names.empty()) put_line("File not found");
    for (const std::string& name : names) {
        std::string path = std::string(directory) + "/" + name;
        struct stat st;
        char line[600];
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            std::snprintf(line, sizeof line, "%12s  %s", "<DIR>", name.c_str());
        else
            std::snprintf(line, sizeof line, "%12lld  %s", static_cast<long long>(stat(path.c_str(), &st) == 0 ? st.st_size : 0), name.c_str());
        put_line(line);
    }
    return 0;
}
