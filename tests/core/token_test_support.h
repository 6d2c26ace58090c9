// Shared by the tokeniser and listing tests: lines tokenised as the prompt or
// the loader would, byte sequences written as readable text, and a line
// stored the way program memory stores it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/keywords.h"
#include "core/tokens.h"

using Bytes = std::vector<uint8_t>;

// "01 02 00 0A `PRINT` 00": hex bytes, with text between backticks taken
// byte for byte, so long runs of names read as what they are.
inline Bytes bytes_of(const std::string& spec) {
    Bytes out;
    for (size_t i = 0; i < spec.size();) {
        char c = spec[i];
        if (c == ' ') {
            ++i;
        } else if (c == '`') {
            size_t close = spec.find('`', i + 1);
            for (size_t j = i + 1; j < close; ++j) out.push_back(static_cast<uint8_t>(spec[j]));
            i = close + 1;
        } else {
            out.push_back(static_cast<uint8_t>(std::stoi(spec.substr(i, 2), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

inline std::string hex_of(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A byte the tokeniser never writes at the end of its output, so everything
// up to the last other byte is exactly what it wrote.
constexpr uint8_t UNWRITTEN = 0xEE;

// Tokenises `source` and returns all it wrote, three final zeros included.
inline Bytes tokenise(const std::string& source, EncodeMode mode) {
    EXPECT_LE(source.size(), static_cast<size_t>(MAX_LINE_LENGTH)) << "source too long for InputBuffer";
    std::memset(TokenBuffer, UNWRITTEN, sizeof TokenBuffer);
    std::memset(InputBuffer, 0, INPUT_BUFFER_SIZE);
    std::memcpy(InputBuffer, source.data(), std::min(source.size(), static_cast<size_t>(MAX_LINE_LENGTH)));
    encode_line(mode);
    size_t end = TOKEN_BUFFER_SIZE;
    while (end > 0 && TokenBuffer[end - 1] == UNWRITTEN) --end;
    return Bytes(TokenBuffer, TokenBuffer + end);
}

// What the loader keeps of a tokenised line: the header as a whole, then the
// statements up to the first pair of zeros, then one zero.
inline Bytes stored_form(const Bytes& tokenised) {
    Bytes out;
    size_t i = 0;
    if (i < tokenised.size() && tokenised[i] == MARK_LINE_START) out.push_back(tokenised[i++]);
    if (i < tokenised.size() && tokenised[i] == MARK_LINE_NUMBER)
        for (int k = 0; k < 3; ++k) out.push_back(tokenised[i++]);
    while (i + 1 < tokenised.size() && !(tokenised[i] == 0 && tokenised[i + 1] == 0)) out.push_back(tokenised[i++]);
    out.push_back(0);
    return out;
}

class TokenTest : public ::testing::Test {
protected:
    void SetUp() override { prepare_keyword_tables(); }
};
