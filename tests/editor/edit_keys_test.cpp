// The key loop and the screen: whole screens after key scripts on the test
// screen, for the editing keys, the movement keys and the status row.
#include "editor/editor_test_support.h"

namespace editor_test {
namespace {

using EditKeysTest = EditorTest;

// Key codes as the scripts send them. Some tests also use bare control codes: 3 is Ctrl-C and 23
// is Ctrl-W, while 24 and 29 act as second keys for Down and Delete.
constexpr int ESC = 27, ENTER = 13, BS = 8, DEL = 127, TAB = 9;
constexpr int F1 = KEY_F1, F2 = KEY_F1 + 1;
// Rows count from 0. The text area is rows 0 to 21, which gives the page of 22 lines that the
// paging and scrolling tests reckon with.
constexpr int STATUS = 23, SEPARATOR = 22;
const std::string KEY_HELP = "ESC:Exit  F1:Save  F2:Run  F3:Find  F4:Mark  F5:Paste";

Keys discard() { return Keys(ESC) + "y"; }

// Lines prefix + number, from `first` on, separated by LF.
std::string numbered(int count, const char* prefix, int first = 0) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        // The LF goes between lines and not after the last, so numbered(3, "x=", 1) is exactly
        // three lines, x=1 to x=3.
        if (i) all += '\n';
        all += prefix;
        all += std::to_string(first + i);
    }
    return all;
}

// SNAP in a key script records the screen at that point, and snap(n) returns the records counted
// from 0. An empty result from edit means that it ended without a message.
TEST_F(EditKeysTest, EmptyProgramShowsOneLineTheSeparatorAndTheStatusRow) {
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    const Screen& s = snap(0);
    for (int r = 0; r < SEPARATOR; ++r) EXPECT_EQ(s.row(r), "") << r;
    EXPECT_EQ(s.row(SEPARATOR), std::string(79, '\xc4'));
    EXPECT_EQ(s.at(0, SEPARATOR).foreground, 5);
    EXPECT_EQ(s.at(78, SEPARATOR).foreground, 5);
    std::string status = s.row_text(STATUS);
    EXPECT_EQ(status.substr(0, KEY_HELP.size()), KEY_HELP);
    const std::string indicator = "Ln: 1  Col: 1   INS";
    // The indicator is aligned to the right and ends in column 78: its 19 characters start at 79 -
    // 19 = 60. Column 79 stays blank.
    EXPECT_EQ(status.substr(79 - indicator.size(), indicator.size()), indicator);
    EXPECT_EQ(status[79], ' ');
    EXPECT_EQ(s.at(0, STATUS).foreground, 5);
    EXPECT_EQ(s.at(0, STATUS).background, 0);
    EXPECT_EQ(s.at(78, STATUS).foreground, 5);
    EXPECT_EQ(s.row(24), "");
    // Drawing the status row moves the cursor, so it has to be put back at the text position
    // afterwards.
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
}

TEST_F(EditKeysTest, ListingFillsTheTextAreaFromTheTopLine) {
    program(numbered(30, "x=", 1));
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    const Screen& s = snap(0);
    for (int r = 0; r < SEPARATOR; ++r) EXPECT_EQ(s.row(r), "x=" + std::to_string(r + 1));
    EXPECT_EQ(s.row(SEPARATOR), std::string(79, '\xc4'));
}

// Seventy-nine characters fill columns 0 to 78. The next one is dropped with a message on the
// status row, and the saved line shows that it never entered the text.
TEST_F(EditKeysTest, TypingAtTheLastColumnIsRefused) {
    std::string full(79, 'a');
    // Tests that save with F1 set this beforehand. Their scripts hold no keys after F1, so the
    // save has to finish without any further input.
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(full.c_str()) + SNAP + "b" + SNAP + F1), "");
    EXPECT_EQ(snap(0).row(0), full);
    EXPECT_EQ(snap(1).row(0), full);
    EXPECT_EQ(snap(1).row(STATUS).substr(0, 18), " LINE IS TOO LONG ");
    EXPECT_EQ(snap(1).at(1, STATUS).foreground, 0);
    EXPECT_EQ(snap(1).at(1, STATUS).background, 12);
    EXPECT_EQ(listing(), full);
}

TEST_F(EditKeysTest, TypedTextIsSavedWithF1AndTheIndicatorFollows) {
    ProgramFileName[0] = 0;
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys("10 PRINT \"hi\"") + SNAP + ENTER + "X=1" + SNAP + F1), "");
    // Saving turns the text into a program, and the listing writes keywords its own way: PRINT was
    // typed and shown, Print is listed.
    EXPECT_EQ(listing(), "10 Print \"hi\"\nX=1");
    EXPECT_EQ(snap(0).row(0), "10 PRINT \"hi\"");
    // Columns are shown counting from 1: after the 13 typed characters the cursor stands at column
    // 14.
    EXPECT_NE(snap(0).row(STATUS).find("Ln: 1  Col: 14   INS"), std::string::npos);
    EXPECT_NE(snap(1).row(STATUS).find("Ln: 2  Col: 4   INS"), std::string::npos);
}

// x, y and z replace a, b and c. At the end of the line nothing is left to replace, so w is added.
TEST_F(EditKeysTest, OverwriteModeReplacesUntilTheLineEnd) {
    program("abc");
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(KEY_INSERT) + SNAP + "xyzw" + F1), "");
    EXPECT_NE(snap(0).row(STATUS).find("OVR"), std::string::npos);
    EXPECT_EQ(listing(), "xyzw");
}

TEST_F(EditKeysTest, EnterIndentsOnlyAtTheEndOfALine) {
    program("    x=1\n    abcd");
    program_file_name_declined = true;
    // End of line 1: indented; middle of line 2: not.
    Keys keys = Keys(KEY_END) + ENTER + "y" + KEY_DOWN + KEY_HOME + KEY_RIGHT;
    // One Right before and five here pass the four spaces and "ab". Enter then splits the line,
    // and "cd" starts in column 0 because text followed the cursor.
    keys.times(5, KEY_RIGHT).add(Keys(ENTER) + F1);
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(listing(), "    x=1\n    y\n    ab\ncd");
}

// One Backspace goes to the nearest lower multiple of the tab width. With width 4, column 6 goes
// to 4, column 8 also to 4 and column 3 to 0; with width 8, column 10 goes to 8. A cursor already
// on a stop moves back a whole stop.
TEST_F(EditKeysTest, BackspaceInLeadingSpacesGoesBackToTheTabStop) {
    struct Case {
        int width, spaces;
        const char* left;
    } cases[] = {{4, 6, "    x"}, {4, 8, "    x"}, {4, 3, "x"}, {8, 10, "        x"}, {2, 4, "  x"}};
    for (const Case& c : cases) {
        tab_width = static_cast<uint8_t>(c.width);
        program(std::string(static_cast<size_t>(c.spaces), ' ') + "x");
        program_file_name_declined = true;
        Keys keys;
        keys.times(c.spaces, KEY_RIGHT).add(Keys(BS) + F1);
        EXPECT_EQ(edit(keys), "");
        EXPECT_EQ(listing(), c.left) << c.width << " " << c.spaces;
    }
}

TEST_F(EditKeysTest, BackspaceJoinsLinesAndDeletesCharacters) {
    program("ab\ncd");
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(KEY_DOWN) + BS + SNAP + KEY_END + BS + F1), "");
    EXPECT_EQ(snap(0).row(0), "abcd");
    EXPECT_EQ(snap(0).row(1), "");
    EXPECT_EQ(listing(), "abc");
}

// Stops lie every four columns: after a the cursor is in column 1 and Tab fills up to 4, after b
// it is in column 5 and Tab fills up to 8.
TEST_F(EditKeysTest, TabTypesSpacesToTheNextStop) {
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys("a") + TAB + "b" + TAB + "c" + F1), "");
    EXPECT_EQ(listing(), "a   b   c");
}

TEST_F(EditKeysTest, DeleteAndItsTwinJoinAndRemove) {
    program("ab\ncd");
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(KEY_END) + DEL + 29 + F1), "");
    EXPECT_EQ(listing(), "abd");
}

TEST_F(EditKeysTest, LeftAndRightCrossLineEnds) {
    program("abc\nde");
    program_file_name_declined = true;
    // Right at the end of line 1 goes to the start of line 2; Left there
    // goes back to the end of line 1.
    EXPECT_EQ(edit(Keys(KEY_END) + KEY_RIGHT + "P" + KEY_LEFT + KEY_LEFT + "Q" + F1), "");
    // The first Left only steps back over the typed P. The second crosses the line end, so Q lands
    // behind abc.
    EXPECT_EQ(listing(), "abcQ\nPde");
}

TEST_F(EditKeysTest, LeftAtALineStartThenEndStaysOnThatLine) {
    program("abc\nde\nf");
    program_file_name_declined = true;
    // The code Left queues after End keeps a following End from counting
    // as the second of two.
    EXPECT_EQ(edit(Keys(KEY_DOWN) + KEY_LEFT + KEY_END + "!" + F1), "");
    // Had End counted as the second of two, the mark would stand after the f in the last line.
    EXPECT_EQ(listing(), "abc!\nde\nf");
}

TEST_F(EditKeysTest, HomeTwiceAndEndTwiceReachTheTextsEnds) {
    program("  abc\n  def\n  ghi");
    program_file_name_declined = true;
    Keys keys = Keys(KEY_DOWN) + KEY_END + KEY_HOME + "P" + KEY_HOME + KEY_HOME + "Q" + KEY_END + KEY_END + "R";
    EXPECT_EQ(edit(keys + F1), "");
    EXPECT_EQ(listing(), "Q  abc\nP  def\n  ghiR");
}

// The cursor goes to the very first character and does not keep its column, so Q comes before abc
// and not after it.
TEST_F(EditKeysTest, PageUpAtTheTopGoesToTheStartOfTheText) {
    program("abc\ndef");
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(KEY_DOWN) + KEY_END + KEY_PAGE_UP + "Q" + F1), "");
    EXPECT_EQ(listing(), "Qabc\ndef");
}

TEST_F(EditKeysTest, PagingMovesTheViewAPageAtATime) {
    program(numbered(100, "L"));
    EXPECT_EQ(edit(Keys(KEY_PAGE_DOWN) + SNAP + KEY_PAGE_DOWN + KEY_PAGE_DOWN + KEY_PAGE_DOWN + SNAP + KEY_PAGE_DOWN +
                   SNAP + KEY_PAGE_UP + SNAP + ESC),
              "");
    EXPECT_EQ(snap(0).row(0), "L22");
    EXPECT_NE(snap(0).row(STATUS).find("Ln: 23 "), std::string::npos);
    EXPECT_EQ(snap(1).row(0), "L78");  // the last line ends on the bottom row
    EXPECT_EQ(snap(1).row(21), "L99");
    EXPECT_EQ(snap(2).row(21), "L99");
    EXPECT_NE(snap(2).row(STATUS).find("Ln: 100 "), std::string::npos);
    EXPECT_EQ(snap(3).row(0), "L56");
}

TEST_F(EditKeysTest, UpAndDownKeepTheWantedColumn) {
    program("abcdefgh\nab\nabcdefgh\nabcdefgh");
    program_file_name_declined = true;
    // Column 6 is wanted; the short line takes the cursor to its end, the
    // next line brings it back to column 6.  Typing then sets a new column.
    Keys keys;
    // Typing P makes 7 the wanted column. Up twice and Down twice pass the short line without
    // losing it, and Q lands right behind P; code 24 serves as the second Down.
    keys.times(6, KEY_RIGHT).add(Keys(KEY_DOWN) + SNAP + KEY_DOWN + "P" + KEY_UP + KEY_UP + KEY_DOWN + 24 + "Q");
    EXPECT_EQ(edit(keys + F1), "");
    EXPECT_NE(snap(0).row(STATUS).find("Ln: 2  Col: 3 "), std::string::npos);
    EXPECT_EQ(listing(), "abcdefgh\nab\nabcdefPQgh\nabcdefgh");
}

TEST_F(EditKeysTest, UpAndDownScrollNearTheEdges) {
    program(numbered(40, "L"));
    Keys keys;
    keys.times(19, KEY_DOWN).add(Keys(SNAP) + KEY_DOWN + SNAP);
    keys.times(17, KEY_UP).add(Keys(SNAP) + KEY_UP + SNAP + ESC);
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(snap(0).row(0), "L0");  // the cursor reached row 19 (text_height - 3)
    EXPECT_EQ(snap(1).row(0), "L1");  // from there Down scrolls
    EXPECT_NE(snap(1).row(STATUS).find("Ln: 21 "), std::string::npos);
    EXPECT_EQ(snap(2).row(0), "L1");  // up to row 2 the view stays
    EXPECT_NE(snap(2).row(STATUS).find("Ln: 4 "), std::string::npos);
    EXPECT_EQ(snap(3).row(0), "L0");  // from row 2 Up scrolls
    EXPECT_NE(snap(3).row(STATUS).find("Ln: 3 "), std::string::npos);
}

TEST_F(EditKeysTest, OneTypedCharacterRedrawsOneLine) {
    std::string all;
    for (int i = 0; i < 40; ++i) {
        if (i) all += '\n';
        all += std::string(60, 'x');
    }
    program(all);
    // The byte count runs on through the script, so the difference between two records is the cost
    // of the keys between them: b alone, then Enter alone.
    edit(Keys("a") + SNAP + "b" + SNAP + ENTER + SNAP + discard());
    long one_key = snap(1).bytes - snap(0).bytes;
    long redraw = snap(2).bytes - snap(1).bytes;
    EXPECT_LT(one_key, 200) << "one character";
    EXPECT_GT(redraw, 22 * 79) << "a new line redraws the text area";
}

TEST_F(EditKeysTest, EscAfterAChangeAsksAndOnlyYLeaves) {
    program("a=1");
    // The first answer is n with Enter, and editing goes on. The y after the second SNAP is
    // therefore typed into the text, not an answer; the next Esc asks again, and Y with Enter
    // leaves.
    Keys keys = Keys("x") + ESC + SNAP + "n" + ENTER + SNAP + "y" + ESC + "Y" + ENTER;
    EXPECT_EQ(edit(keys), "");
    EXPECT_EQ(snap(0).row(STATUS), "Exit and discard all changes (Y/N):");
    EXPECT_EQ(snap(1).row(0), "xa=1");
    EXPECT_EQ(snap(1).row(STATUS).substr(0, KEY_HELP.size()), KEY_HELP);
    EXPECT_EQ(listing(), "a=1");
}

TEST_F(EditKeysTest, EscWithoutChangesLeavesAtOnce) {
    program("a=1");
    // Moving the cursor is not a change. A question here would wait for a key after the script has
    // run out, and the result would not be empty.
    EXPECT_EQ(edit(Keys(KEY_DOWN) + ESC), "");
    EXPECT_EQ(script_at, script.size());
    EXPECT_EQ(listing(), "a=1");
}

TEST_F(EditKeysTest, CtrlCIsEscAndABreakToo) {
    program("a=1");
    // Ctrl-C asks; at the question Ctrl-C is Esc again: editing goes on.
    EXPECT_EQ(edit(Keys("x") + 3 + 3 + SNAP + 3 + "y" + ENTER), "");
    EXPECT_EQ(snap(0).row(0), "xa=1");
    EXPECT_EQ(listing(), "a=1");
    // A break while a key is awaited (Ctrl-\\, or Ctrl-C typed while the
    // screen was drawn) asks too, in mark mode and at the question as well.
    const int F4 = KEY_F1 + 3;
    // The first break asks and the second withdraws the question. After F4 a break only leaves
    // mark mode, as the key help in the second record shows, and the next one asks again. Esc
    // withdraws that, and the last Esc is answered with y.
    EXPECT_EQ(edit(Keys("x") + BREAK + SNAP + BREAK + F4 + BREAK + SNAP + BREAK + SNAP + ESC + ESC + "y" + ENTER), "");
    EXPECT_EQ(snap(0).row(23), "Exit and discard all changes (Y/N):");
    EXPECT_EQ(snap(1).row(23).substr(0, 5), "ESC:E");
    EXPECT_EQ(snap(1).row(0), "xa=1");
    EXPECT_EQ(snap(2).row(23), "Exit and discard all changes (Y/N):");
    // The breaks were used up by the editor, so none is left pending after it.
    EXPECT_EQ(break_requested, 0);
    EXPECT_EQ(listing(), "a=1");
}

TEST_F(EditKeysTest, F2SavesAndStartsTheProgram) {
    program("PRINT 1");
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(KEY_END) + "2" + F2), "");
    EXPECT_EQ(listing(), "Print 12");
    // Starting the program means that running.next points to its first line. It is cleared before
    // the second edit so that the check after Ctrl-W cannot pass on the old value.
    EXPECT_EQ(running.next, ProgramMemory);
    running.next = nullptr;
    EXPECT_EQ(edit(Keys(23)), "");  // Ctrl-W without a change runs it too
    EXPECT_EQ(running.next, ProgramMemory);
    running.next = nullptr;
}

TEST_F(EditKeysTest, ReturnPositionAfterAnErrorAndAfterASave) {
    program("a=1\nb=2\nc=3");
    edit_return_line = program_line(3);  // as the error routine leaves it
    edit_return_column = 0;
    program_file_name_declined = true;
    EXPECT_EQ(edit(Keys(SNAP) + KEY_RIGHT + "z" + F1), "");
    EXPECT_NE(snap(0).row(STATUS).find("Ln: 3  Col: 1 "), std::string::npos);
    // The cursor was in column 1 when z was typed, so the save leaves it in column 2, shown as
    // Col: 3 at the next EDIT.
    EXPECT_EQ(listing(), "a=1\nb=2\ncz=3");
    // After F1 the next EDIT opens on the saved line and column.
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    EXPECT_NE(snap(0).row(STATUS).find("Ln: 3  Col: 3 "), std::string::npos);
}

TEST_F(EditKeysTest, EditOpensWithTheErrorLineInTheMiddle) {
    program(numbered(100, "L"));
    edit_return_line = program_line(61);
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    EXPECT_EQ(snap(0).row(0), "L49");
    EXPECT_EQ(snap(0).y, 11);
}

TEST_F(EditKeysTest, RefusedWhileRunningOrInASmallWindow) {
    uint8_t line[] = {MARK_LINE_START, 0, 0};
    // A non-null running.line means that a program is running. It points to a local array here and
    // must be cleared before the test ends.
    running.line = line;
    EXPECT_EQ(edit(Keys(ESC)), "Invalid in a program");
    running.line = nullptr;
    test_screen::install(75, 25);
    EXPECT_EQ(edit(Keys(ESC)), "Console window is too small");
    test_screen::install(80, 12);
    EXPECT_EQ(edit(Keys(ESC)), "Console window is too small");
    // A refusal comes before the editor screen is entered, so the console is left as it was.
    EXPECT_EQ(test_screen::screen.editor_screen_entries, 0);
    // The smallest window accepted: one column less or one row less was refused above.
    test_screen::install(76, 13);
    EXPECT_EQ(edit(Keys(ESC)), "");
}

TEST_F(EditKeysTest, LeavingPutsTheConsoleBack) {
    console_set_colour(14, 1);
    EXPECT_EQ(edit(Keys(SNAP) + ESC), "");
    EXPECT_TRUE(snap(0).editor_screen);
    EXPECT_FALSE(test_screen::screen.editor_screen);
    EXPECT_EQ(test_screen::screen.foreground, 14);
    EXPECT_EQ(test_screen::screen.background, 1);
    // The end of input while editing ends the session, the screen restored.
    console_reset_colour();
    // The script ends without Esc, which counts as the end of input: edit is left by unwinding and
    // a quit is requested. The flag is cleared so that it does not reach later tests.
    EXPECT_EQ(edit(Keys("abc")), "<unwound>");
    EXPECT_EQ(quit_requested, 1);
    quit_requested = 0;
    EXPECT_FALSE(test_screen::screen.editor_screen);
    // -1 is the state after console_reset_colour, so the colours in force before EDIT come back,
    // not the 14 on 1 set earlier.
    EXPECT_EQ(test_screen::screen.foreground, -1);
}

TEST_F(EditKeysTest, WriteFailureIsReportedAfterTheScreenIsBack) {
    std::string missing = path("no/such/dir/p.bas");
    // The directory does not exist, so writing the file must fail. The text has become the program
    // by then, and the typed line is kept in memory despite the error.
    std::strcpy(ProgramFileName, missing.c_str());
    EXPECT_EQ(edit(Keys("x=1") + F1), "Cannot write to $");
    EXPECT_FALSE(test_screen::screen.editor_screen);
    EXPECT_EQ(listing(), "x=1");  // the text is the program
}

}  // namespace
}  // namespace editor_test
