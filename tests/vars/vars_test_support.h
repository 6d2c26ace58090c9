// Shared by the variable-table tests: a clean table, heap and settings for
// every test, writable tokenised text, and the message a call fails with.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "console/console.h"
#include "core/program.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "vars/vars.h"

// The error report of `body` as the user sees it ("A already declared"), or
// "(no error)" when it returns normally.  The report is printed through the
// console, so descriptor 1 points at a scratch file meanwhile.
template <typename Body>
std::string error_of(Body&& body) {
    error_state.trap_count = 0;
    out_flush();
    std::fflush(stdout);
    FILE* scratch = std::tmpfile();
    int saved = dup(1);
    dup2(fileno(scratch), 1);
    bool unwound = false;
    try {
        body();
    } catch (PromptUnwind&) {
        unwound = true;
    }
    out_flush();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string printed;
    std::rewind(scratch);
    for (int c; (c = std::fgetc(scratch)) != EOF;) printed += static_cast<char>(c);
    std::fclose(scratch);
    if (!unwound) return "(no error)";
    size_t at = printed.find("Error: ");
    if (at == std::string::npos) return "unwound without a message: " + printed;
    std::string message = printed.substr(at + 7);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

class VariableTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_keyword_tables();
        reset_run_state();
        running.line = nullptr;
    }
    void TearDown() override { reset_run_state(); }

    // Writable copies that stay put for the whole test (the look-up may keep
    // pointers into the text while it evaluates).  With `tokenise_` the text
    // is source text and goes through the tokeniser as the argument of PRINT,
    // so operators and "=" become their codes as in a stored line.
    uint8_t* text(const std::string& s) {
        if (!tokenise_) {
            texts_.emplace_back(s);
        } else {
            std::string line = "PRINT " + s;
            std::memcpy(InputBuffer, line.c_str(), line.size() + 1);
            encode_line(EncodeMode::immediate);
            texts_.emplace_back(reinterpret_cast<const char*>(TokenBuffer + 1));
        }
        return reinterpret_cast<uint8_t*>(texts_.back().data());
    }
    void* find(const std::string& s, unsigned options = 0, uint8_t type = 0) {
        last_ = locate_variable(text(s), options, type);
        return last_.value;
    }
    // The entry the last find found or made.
    int last_found_entry() const { return last_.entry; }
    std::string error_finding(const std::string& s, unsigned options = 0, uint8_t type = 0) {
        return error_of([&] { find(s, options, type); });
    }
    VariableEntry& found() const { return VariableTable[last_found_entry()]; }
    // Runs one typed line; returns its error message or "(no error)".
    static std::string run(const std::string& line) {
        return error_of([&] {
            std::memcpy(InputBuffer, line.c_str(), line.size() + 1);
            encode_line(EncodeMode::immediate);
            run_statements(TokenBuffer);
        });
    }
    static std::string token(uint8_t code) { return std::string(1, static_cast<char>(code)); }

    bool tokenise_ = false;

private:
    std::deque<std::string> texts_;
    FoundVariable last_{nullptr, -1};
};
