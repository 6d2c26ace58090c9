// Code page 437 on a UTF-8 terminal, the DOS palette in ANSI terms, and the
// command texts the layer clears the screen for.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_codes.h"

namespace {

std::string utf8_of(uint8_t c) {
    char out[4];
    return std::string(out, cp437_to_utf8(c, out));
}

TEST(CodePageTest, HighBytesAsUtf8) {
    struct Case {
        uint8_t byte;
        const char* utf8;
    } cases[] = {
        {0x80, "\xc3\x87"},      // Ç
        {0x9E, "\xe2\x82\xa7"},  // peseta
        {0xB0, "\xe2\x96\x91"},
        {0xC9, "\xe2\x95\x94"},  // double top-left corner
        {0xE3, "\xcf\x80"},      // pi
        {0xFE, "\xe2\x96\xa0"},
        {0xFF, "\xc2\xa0"},
        {'A', "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_of(c.byte), c.utf8) << int(c.byte);
}

// Every byte's character leads back to that byte, so a character typed as it
// is shown arrives as the byte a program printed.
TEST(CodePageTest, EveryHighByteRoundTrips) {
    for (int b = 0x80; b <= 0xFF; ++b) EXPECT_EQ(unicode_to_cp437(CP437_UPPER[b - 0x80]), b) << b;
    for (uint32_t u : {0x41u, 0x20ACu, 0x1F600u, 0u}) EXPECT_EQ(unicode_to_cp437(u), -1) << u;
}

TEST(ColourTest, DosPaletteBecomesAnsi) {
    struct Case {
        int foreground, background;
        const char* sequence;
    } cases[] = {
        {0, 0, "\x1b[30;40m"},    // black
        {1, 0, "\x1b[34;40m"},    // blue: ANSI keeps blue in bit 2
        {4, 0, "\x1b[31;40m"},    // red
        {2, 3, "\x1b[32;46m"},    // green on cyan
        {6, 5, "\x1b[33;45m"},    // dark yellow on magenta
        {7, 1, "\x1b[37;44m"},
        {14, 1, "\x1b[93;44m"},   // bright yellow on blue
        {8, 15, "\x1b[90;107m"},  // grey on bright white
        {9, 12, "\x1b[94;101m"},
        {11, 13, "\x1b[96;105m"},
    };
    for (const Case& c : cases) {
        char out[32];
        EXPECT_EQ(std::string(out, format_colour(out, c.foreground, c.background)), c.sequence)
            << c.foreground << "," << c.background;
    }
}

TEST(ColourTest, CursorMovesAreOneBasedRowFirst) {
    char out[32];
    EXPECT_EQ(std::string(out, format_cursor_move(out, 0, 0)), "\x1b[1;1H");
    EXPECT_EQ(std::string(out, format_cursor_move(out, 79, 24)), "\x1b[25;80H");
    EXPECT_EQ(std::string(out, format_cursor_move(out, 5, 2)), "\x1b[3;6H");
}

TEST(HostCommandTest, ClsIsRecognisedInAnyCaseWithSpaces) {
    for (const char* s : {"CLS", "cls", "Cls", "  CLS  ", " cLs"}) EXPECT_TRUE(is_cls_command(s)) << s;
    for (const char* s : {"", "CL", "CLSX", "CLS x", "echo CLS", "\tCLS", "C LS"}) EXPECT_FALSE(is_cls_command(s)) << s;
}

}  // namespace
