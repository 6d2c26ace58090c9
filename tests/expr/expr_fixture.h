// Shared set-up for the expression tests: a fresh heap, variable table and
// keyword tables, expression text tokenised as the prompt would, and errors
// caught as their message.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "memory/memory.h"
#include "vars/vars.h"

class ExprTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepare_keyword_tables();
        reset_run_state();
        running.line = nullptr;
        // Trapping on: signal_error unwinds quietly, leaving its message.
        set_error_trapping(-1);
    }
    void TearDown() override { reset_run_state(); }

    // The tokenised form of an expression.  A leading "?" makes the
    // tokeniser treat it as PRINT's argument, so its keywords are read as
    // functions and operators, never as commands.
    uint8_t* tokens(const char* expression) {
        std::string line = std::string("?") + expression;
        std::strncpy(reinterpret_cast<char*>(InputBuffer), line.c_str(), INPUT_BUFFER_SIZE - 1);
        InputBuffer[INPUT_BUFFER_SIZE - 1] = 0;
        encode_line(EncodeMode::immediate);
        std::memcpy(text_, TokenBuffer + 1, sizeof text_ - 1);
        return text_;
    }

    // A whole statement as the prompt tokenises it, without its command code.
    uint8_t* statement_arguments_of(const char* line) {
        std::strncpy(reinterpret_cast<char*>(InputBuffer), line, INPUT_BUFFER_SIZE - 1);
        InputBuffer[INPUT_BUFFER_SIZE - 1] = 0;
        encode_line(EncodeMode::immediate);
        std::memcpy(text_, TokenBuffer + 1, sizeof text_ - 1);
        return text_;
    }

    // The message an action raised, or "" when it raised none.
    template <typename F>
    std::string error_of(F action) {
        try {
            action();
        } catch (const StatementUnwind&) {
            return error_state.message;
        }
        return "";
    }

    // Makes a variable from an assignment-free reference and gives it a value.
    void set_integer_variable(const char* name, int64_t value) {
        *static_cast<int64_t*>(locate_variable(tokens(name), 0, 0).value) = value;
    }
    void set_float_variable(const char* name, double value) {
        *static_cast<double*>(locate_variable(tokens(name), 0, 0).value) = value;
    }
    void set_string_variable(const char* name, const char* value) {
        auto* s = static_cast<uint8_t*>(locate_variable(tokens(name), 0, 0).value);
        s[0] = static_cast<uint8_t>(std::strlen(value));
        std::memcpy(s + 1, value, s[0]);
    }

    static std::string text_of(const CountedString* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

private:
    uint8_t text_[TOKEN_BUFFER_SIZE];
};
