// Shared by the statement tests: a clean interpreter state, typed lines run
// as the prompt runs them, scratch files on file numbers, and variables read
// back by name.
#pragma once
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "io/files.h"
#include "memory/memory.h"
#include "vars/vars.h"

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_keyword_tables();
        reset_run_state();
        running.line = nullptr;
        // Trapping on: an error ends the statement quietly and leaves its
        // message behind.
        set_error_trapping(-1);
    }
    void TearDown() override {
        reset_run_state();
        for (const std::string& path : paths_) std::remove(path.c_str());
    }

    // Runs a typed line; returns the message of the error it raised, or "".
    std::string run(const char* line) {
        tokenise(line);
        error_state.number = 0;
        error_state.message[0] = 0;
        run_statements(TokenBuffer);
        release_temp();
        return error_state.message;
    }
    void tokenise(const char* line) {
        std::strncpy(reinterpret_cast<char*>(InputBuffer), line, INPUT_BUFFER_SIZE - 1);
        InputBuffer[INPUT_BUFFER_SIZE - 1] = 0;
        encode_line(EncodeMode::immediate);
    }
    // A statement that must succeed, for setting the scene.
    void set(const char* line) { ASSERT_EQ(run(line), "") << line; }

    // Writable reference text that stays put while the look-up uses it.
    uint8_t* text(const std::string& s) {
        texts_.emplace_back(s);
        return reinterpret_cast<uint8_t*>(texts_.back().data());
    }
    void* find(const std::string& name, unsigned options = 0) { return locate_variable(text(name), options, 0).value; }
    void declare(const std::string& reference) { locate_variable(text(reference), LOOKUP_DECLARE, 0); }
    void declare_constant(const std::string& name, uint8_t type) {
        locate_variable(text(name), LOOKUP_DECLARE, type | VAR_TYPED | VAR_CONSTANT);
    }
    double number(const std::string& name) { return *static_cast<double*>(find(name)); }
    int64_t integer(const std::string& name) { return *static_cast<int64_t*>(find(name)); }
    std::string string(const std::string& name) {
        auto* s = static_cast<const uint8_t*>(find(name));
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    }

    // Scratch files on file numbers.
    std::string scratch_path(int n) {
        // Tests run side by side in separate processes: the name carries ours.
        std::string path = ::testing::TempDir() + "zorvan_statements_" + std::to_string(getpid()) + "_" +
                           std::to_string(n) + ".txt";
        paths_.push_back(path);
        path_of_[n] = path;
        return path;
    }
    void open_for_reading(int n, const std::string& content) {
        std::string path = scratch_path(n);
        std::ofstream(path, std::ios::binary) << content;
        if (FileTable[n - 1].stream) file_close(n);
        file_open(path.c_str(), "rb", n);
    }
    void open_for_writing(int n) {
        if (FileTable[n - 1].stream) file_close(n);
        file_open(scratch_path(n).c_str(), "wb", n);
    }
    std::string close_and_read(int n) {
        file_close(n);
        std::ifstream in(path_of_[n], std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::deque<std::string> texts_;
    std::deque<std::string> paths_;
    std::string path_of_[MAX_FILES + 1];
};
