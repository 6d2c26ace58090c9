// Key codes: the scan code table, the line-end rules of console_read_key, and
// what Ctrl-C, a break and the end of input do to a reader.
#include "console/console_test_support.h"

namespace console_test {
namespace {

TEST(ScanCodeTest, ExtendedKeysMapToKeyCodes) {
    struct Case {
        int scan, key;
    } cases[] = {
        {0x48, KEY_UP},        {0x50, KEY_DOWN},  {0x4B, KEY_LEFT},     {0x4D, KEY_RIGHT},
        {0x52, KEY_INSERT},    {0x47, KEY_HOME},  {0x4F, KEY_END},      {0x49, KEY_PAGE_UP},
        {0x51, KEY_PAGE_DOWN}, {0x53, 0x7F},      {0x3B, KEY_F1},       {0x3C, 0x92},
        {0x3F, 0x95},          {0x44, 0x9A},      {0x57, 0x9B},         {0x58, 0x9C},
        {0x1C, 13},            {0x35, '/'},       {0x4C, '5'},
        // Nothing else is a key: NumLock, the keypad's + and -, Shift, Alt
        // and the codes next to the F-key blocks.
        {0x00, -1},            {0x01, -1},        {0x3A, -1},           {0x45, -1},
        {0x46, -1},            {0x4A, -1},        {0x4E, -1},           {0x54, -1},
        {0x56, -1},            {0x59, -1},        {0x85, -1},           {0xFF, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_to_key(c.scan), c.key) << std::hex << c.scan;
}

// No key code lands on 0x85, and every key code above 0x7F names one key.
TEST(ScanCodeTest, KeyCodesAreDistinct) {
    std::vector<int> seen(256, -1);
    for (int s = 0; s < 256; ++s) {
        int k = scan_to_key(s);
        if (k < 0x80) continue;
        EXPECT_NE(k, 0x85);
        EXPECT_EQ(seen[k], -1) << "scan codes " << seen[k] << " and " << s << " both give " << k;
        seen[k] = s;
    }
}

using KeysTest = ConsoleTest;

TEST_F(KeysTest, ReadKeyGivesCharactersOrMappedScanCodes) {
    keys({ch('a'), scan(0x53), scan(0x46), ch(200), scan(0x3C)});
    EXPECT_EQ(console_read_key(), 'a');
    EXPECT_EQ(console_read_key(), 0x7F);
    // A scan code without a key is passed over.
    EXPECT_EQ(console_read_key(), 200);
    EXPECT_EQ(console_read_key(), 0x92);
    // Every read asks for Ctrl-C as a key, so that it unwinds here and not
    // as a signal.
    ASSERT_EQ(ctrl_c_requests.size(), 5u);
    for (bool asked : ctrl_c_requests) EXPECT_TRUE(asked);
}

// Only the LF that comes straight after a CR is the second half of a line
// end; every other LF is a line end of its own.
TEST_F(KeysTest, LineEnds) {
    struct Case {
        const char* typed;
        std::vector<int> codes;
    } cases[] = {
        {"A\r\nB", {'A', 13, 'B'}},
        {"A\nB", {'A', 13, 'B'}},
        {"\n\n", {13, 13}},
        {"\r\n\n", {13, 13}},  // the empty line after a line is kept
        {"\r\n\r\n", {13, 13}},
        {"\r\r\n", {13, 13}},
        {"\rX\n", {13, 'X', 13}},
    };
    for (const Case& c : cases) {
        console_use_key_source(KeySource{scripted_read, scripted_poll});
        std::string s = c.typed;
        keys(typed(s + "#"));
        std::vector<int> got;
        for (int code; (code = console_read_key()) != '#';) got.push_back(code);
        EXPECT_EQ(got, c.codes) << testing::PrintToString(s);
    }
}

TEST_F(KeysTest, CtrlCUnwindsToThePrompt) {
    keys({ch('a'), ch(3), ch('b')});
    EXPECT_EQ(console_read_key(), 'a');
    EXPECT_THROW(console_read_key(), PromptUnwind);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(console_read_key(), 'b');
}

TEST_F(KeysTest, EndOfInputEndsTheSession) {
    keys({});
    EXPECT_THROW(console_read_key(), PromptUnwind);
    EXPECT_EQ(quit_requested, 1);
}

// A break that arrives while a key is awaited comes back from the layer as
// "no key"; the reader then honours the break.
TEST_F(KeysTest, BreakWhileWaiting) {
    keys({KeyEvent{KEY_NONE, 0}, ch('z')});
    break_requested = 1;
    EXPECT_THROW(console_read_key(), PromptUnwind);
    break_requested = 0;
    keys({KeyEvent{KEY_NONE, 0}, ch('z')});
    EXPECT_EQ(console_read_key(), 'z');  // a stale wake-up is no break
}

TEST_F(KeysTest, PollChecksTheBreakThenReturnsAWaitingKey) {
    keys({ch('k'), scan(0x48), scan(0x4C)});
    EXPECT_EQ(console_poll_key(), 'k');
    EXPECT_EQ(console_poll_key(), KEY_UP);
    EXPECT_EQ(console_poll_key(), '5');
    EXPECT_EQ(console_poll_key(), -1);
    keys({ch('k')});
    break_requested = 1;
    EXPECT_THROW(console_poll_key(), PromptUnwind);
    EXPECT_EQ(script_at, 0u);  // the key is still waiting
}

}  // namespace
}  // namespace console_test
