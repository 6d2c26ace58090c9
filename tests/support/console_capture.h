// Everything the interpreter prints while a piece of test code runs.  The
// console reaches descriptor 1 through the platform layer's buffer, so the
// descriptor points at a scratch file meanwhile and the buffer is flushed on
// the way in and out, also when the code unwinds.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

template <typename Body>
std::string stdout_of(Body&& body) {
    out_flush();
    std::fflush(stdout);
    FILE* scratch = std::tmpfile();
    int saved = dup(1);
    dup2(fileno(scratch), 1);
    auto restore = [&] {
        out_flush();
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    };
    try {
        body();
    } catch (...) {
        restore();
        std::fclose(scratch);
        throw;
    }
    restore();
    std::string printed;
    std::rewind(scratch);
    for (int c; (c = std::fgetc(scratch)) != EOF;) printed += static_cast<char>(c);
    std::fclose(scratch);
    return printed;
}
