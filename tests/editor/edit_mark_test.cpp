// Mark mode with delete, cut and copy, the clipboard and paste, and find.
#include "editor/editor_test_support.h"

namespace editor_test {
namespace {

class EditMarkTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        program_file_name_declined = true;
    }
};

constexpr int ESC = 27, ENTER = 13, DEL = 127;
constexpr int F1 = KEY_F1, F3 = KEY_F1 + 2, F4 = KEY_F1 + 3, F5 = KEY_F1 + 4, F6 = KEY_F1 + 5;
constexpr int STATUS = 23;
const std::string MARK_HELP = "MARK MODE   ESC=Exit  DEL:Delete  F4:Cut  F5:Copy";

TEST_F(EditMarkTest, CopyAndPasteTheSameTextMarkedEitherWay) {
    program("abcdef");
    // To the right from column 1, and to the left from column 4.
    Keys right = Keys(KEY_RIGHT) + F4 + KEY_RIGHT + KEY_RIGHT + KEY_RIGHT + SNAP + F5 + KEY_END + F5;
    EXPECT_EQ(edit(right + F1), "");
    EXPECT_EQ(listing(), "abcdefbcd");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, MARK_HELP.size()), MARK_HELP);
    // The marked text in background on text colour, the rest plain.
    EXPECT_EQ(snap(0).at(1, 0).foreground, 0);
    EXPECT_EQ(snap(0).at(1, 0).background, 15);
    EXPECT_EQ(snap(0).at(3, 0).background, 15);
    EXPECT_EQ(snap(0).at(4, 0).background, 0);
    EXPECT_EQ(snap(0).at(0, 0).background, 0);

    program("abcdef");
    Keys left = Keys(KEY_RIGHT) + KEY_RIGHT + KEY_RIGHT + KEY_RIGHT + F4 + KEY_LEFT + KEY_LEFT + KEY_LEFT + F5;
    EXPECT_EQ(edit(left + KEY_END + F5 + F1), "");
    EXPECT_EQ(listing(), "abcdefbcd");
}

TEST_F(EditMarkTest, MovingBackUnmarksInPlainColour) {
    program("abcdef");
    EXPECT_EQ(edit(Keys(F4) + KEY_RIGHT + KEY_RIGHT + KEY_RIGHT + KEY_LEFT + SNAP + ESC + SNAP + ESC), "");
    EXPECT_EQ(snap(0).at(1, 0).background, 15);
    EXPECT_EQ(snap(0).at(2, 0).background, 0);
    EXPECT_EQ(snap(0).at(2, 0).foreground, 15);
    // Esc leaves with nothing changed, the cursor at the anchor, the normal
    // key help and every colour back.
    EXPECT_EQ(snap(1).at(1, 0).background, 0);
    EXPECT_EQ(snap(1).row(STATUS).substr(0, 5), "ESC:E");
    EXPECT_NE(snap(1).row(STATUS).find("Col: 1 "), std::string::npos);
    EXPECT_EQ(listing(), "abcdef");
}

TEST_F(EditMarkTest, CutAcrossLinesAndPasteSplitsTheLineWithoutIndentation) {
    program("    one\n    two\n    three");
    // Mark from "ne" on line 1 to "t" of "two", cut, paste at the end.
    Keys keys;
    keys.times(5, KEY_RIGHT).add(Keys(F4) + KEY_DOWN + F4);
    keys.add(Keys(KEY_END) + KEY_END + F5 + F1);
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(listing(), "    owo\n    threene\n    t");
    EXPECT_EQ(clipboard_length, 8);
}

TEST_F(EditMarkTest, DeleteRemovesAnyLengthCutAndCopyStopAt255) {
    program(std::string(70, 'a') + "\n" + std::string(70, 'b') + "\n" + std::string(70, 'c') + "\n" +
            std::string(70, 'd') + "\nfin");
    // Four lines of 70 characters and their line feeds: 284 characters.
    Keys mark = Keys(F4) + KEY_DOWN + KEY_DOWN + KEY_DOWN + KEY_DOWN;
    EXPECT_EQ(edit(mark + F5 + SNAP + F4 + SNAP + DEL + F1), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 36), " MARKED TEXT EXCEEDS 255 CHARACTERS ");
    EXPECT_EQ(snap(1).row(STATUS).substr(0, 36), " MARKED TEXT EXCEEDS 255 CHARACTERS ");
    EXPECT_EQ(listing(), "fin");
    EXPECT_EQ(clipboard_length, 0);
}

TEST_F(EditMarkTest, ExactlyTheLimitIsRefusedOneLessIsTaken) {
    // 3 lines of 63 characters, their line feeds and 64 more: 256; one
    // Left gives 255.
    std::string line(63, 'x');
    program(line + "\n" + line + "\n" + line + "\n" + line + "y");
    Keys keys = Keys(F4) + KEY_DOWN + KEY_DOWN + KEY_DOWN + KEY_END + F5 + SNAP + KEY_LEFT + F5;
    EXPECT_EQ(edit(keys + ESC), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 36), " MARKED TEXT EXCEEDS 255 CHARACTERS ");
    EXPECT_EQ(clipboard_length, 255);
}

TEST_F(EditMarkTest, CtrlCInMarkModeIsEsc) {
    program("abc");
    EXPECT_EQ(edit(Keys(F4) + KEY_RIGHT + 3 + SNAP + "x" + F1), "");
    EXPECT_FALSE(snap(0).editor_screen == false);
    EXPECT_EQ(listing(), "xabc");
}

TEST_F(EditMarkTest, MarkModeMovesStayInTheLineAndTheWindow) {
    program(std::string(80, 'l') + "\nshort\nab");
    // Up onto a line as long as the text area is refused with the message;
    // End on a line too long for it too.
    EXPECT_EQ(edit(Keys(KEY_DOWN) + F4 + KEY_UP + SNAP + KEY_END + KEY_LEFT + F5 + KEY_UP + F4 + KEY_END + SNAP + ESC +
                   KEY_DOWN + F4 + KEY_DOWN + KEY_RIGHT + F5 + F1),
              "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 18), " LINE IS TOO LONG ");
    EXPECT_EQ(snap(1).row(STATUS).substr(0, 18), " LINE IS TOO LONG ");
    // Down onto the last line is a move.
    EXPECT_EQ(std::string(EditClipboard, static_cast<size_t>(clipboard_length)), "short\na");
}

TEST_F(EditMarkTest, PasteWithAnEmptyClipboardSaysSo) {
    program("abc");
    EXPECT_EQ(edit(Keys(F5) + SNAP + ESC), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 20), " CLIPBOARD IS EMPTY ");
    EXPECT_EQ(listing(), "abc");
}

TEST_F(EditMarkTest, PasteIsTypedThroughTheQueueWithLineFeedsAsNewLines) {
    program("  ab\n  cd");
    // Copy "ab<LF>  c" and paste it in the middle of "cd".
    Keys keys = Keys(KEY_RIGHT) + KEY_RIGHT + F4 + KEY_DOWN + KEY_RIGHT + F5;
    EXPECT_EQ(edit(keys + KEY_DOWN + KEY_END + KEY_LEFT + 25 + F1), "");
    EXPECT_EQ(listing(), "  ab\n  cab\n  cd");
}

TEST_F(EditMarkTest, FindAndFindNextWrapAndSkipTheCursor) {
    program("one\nTwo two\nthree");
    Keys keys = Keys(F3) + SNAP + "TWO" + ENTER + SNAP + F6 + SNAP + F6 + SNAP + "Q" + F1;
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(snap(0).row(STATUS), "Find (Use F6 to repeat):");
    EXPECT_NE(snap(1).row(STATUS).find("Ln: 2  Col: 1 "), std::string::npos);
    EXPECT_NE(snap(2).row(STATUS).find("Ln: 2  Col: 5 "), std::string::npos);
    EXPECT_NE(snap(3).row(STATUS).find("Ln: 2  Col: 1 "), std::string::npos);
    EXPECT_EQ(listing(), "one\nQTwo two\nthree");
}

TEST_F(EditMarkTest, OneOccurrenceIsFoundOnceThenNotFound) {
    program("alpha\nbeta\ngamma");
    Keys keys = Keys(F6) + SNAP + F3 + "et" + ENTER + SNAP + F6 + SNAP + F3 + F3 + SNAP + ESC;
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(snap(0).row(STATUS).substr(0, 11), " NOT FOUND ");
    EXPECT_NE(snap(1).row(STATUS).find("Ln: 2  Col: 2 "), std::string::npos);
    EXPECT_EQ(snap(2).row(STATUS).substr(0, 11), " NOT FOUND ");
    // F3 as the first key keeps the string: still only the one at the cursor.
    EXPECT_EQ(snap(3).row(STATUS).substr(0, 11), " NOT FOUND ");
    EXPECT_EQ(std::string(SearchString), "et");
}

TEST_F(EditMarkTest, FindPutsTheMatchInTheMiddleOfTheView) {
    std::string all;
    for (int i = 0; i < 200; ++i) {
        if (i) all += '\n';
        all += i == 150 ? "needle" : "hay";
    }
    program(all);
    EXPECT_EQ(edit(Keys(F3) + "NEEDLE" + ENTER + SNAP + ESC), "");
    EXPECT_EQ(snap(0).row(11), "needle");
    EXPECT_EQ(snap(0).y, 11);
}

TEST_F(EditMarkTest, EscOrAnEmptyReplyAtFindDoesNothing) {
    program("abc abc");
    EXPECT_EQ(edit(Keys(F3) + "ab" + ESC + SNAP + F3 + ENTER + SNAP + ESC), "");
    EXPECT_EQ(std::string(SearchString), "");
    EXPECT_NE(snap(0).row(STATUS).find("Col: 1 "), std::string::npos);
    EXPECT_NE(snap(1).row(STATUS).find("Col: 1 "), std::string::npos);
}

}  // namespace
}  // namespace editor_test
