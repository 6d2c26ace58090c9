// The key decoder over scripted input: what each terminal sequence becomes,
// and that a sequence never eats the key after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal_codes.h"

namespace {

// Bytes as they would arrive; a wait that runs past the end is a timeout,
// except a wait without limit, which sees the end of input.
struct Script {
    std::string bytes;
    size_t at = 0;
};

int next_scripted(void* context, int timeout_ms) {
    auto* s = static_cast<Script*>(context);
    if (s->at < s->bytes.size()) return static_cast<uint8_t>(s->bytes[s->at++]);
    return timeout_ms < 0 ? BYTE_END : BYTE_TIMEOUT;
}

// Decodes keys until the end of input; swallowed sequences leave no event.
std::vector<KeyEvent> decode_all(const std::string& bytes, bool utf8 = false) {
    Script script{bytes};
    ByteSource source{next_scripted, &script};
    KeyDecoder decoder;
    decoder.utf8 = utf8;
    std::vector<KeyEvent> keys;
    for (int guard = 0; guard < 100; ++guard) {
        KeyEvent k = decode_key(decoder, source);
        if (k.ch == KEY_END_OF_INPUT) break;
        if (k.ch != KEY_NONE) keys.push_back(k);
    }
    return keys;
}

std::string describe(const std::vector<KeyEvent>& keys) {
    std::string s;
    for (const KeyEvent& k : keys) {
        char one[32];
        std::snprintf(one, sizeof one, "{%d,0x%X}", k.ch, k.scan);
        s += one;
    }
    return s;
}

KeyEvent ch(int c) { return KeyEvent{c, 0}; }
KeyEvent scan(int s) { return KeyEvent{0, s}; }

struct Case {
    const char* bytes;
    std::vector<KeyEvent> keys;
};

void check(const std::vector<Case>& cases, bool utf8 = false) {
    for (const Case& c : cases)
        EXPECT_EQ(describe(decode_all(c.bytes, utf8)), describe(c.keys)) << "input: " << testing::PrintToString(std::string(c.bytes));
}

TEST(KeyDecoderTest, ExtendedKeysBecomeTheirScanCodes) {
    check({
        {"\x1b[A", {scan(0x48)}},   {"\x1b[B", {scan(0x50)}},   {"\x1b[C", {scan(0x4D)}},
        {"\x1b[D", {scan(0x4B)}},   {"\x1bOA", {scan(0x48)}},   {"\x1bOB", {scan(0x50)}},
        {"\x1bOC", {scan(0x4D)}},   {"\x1bOD", {scan(0x4B)}},   {"\x1b[H", {scan(0x47)}},
        {"\x1b[F", {scan(0x4F)}},   {"\x1bOH", {scan(0x47)}},   {"\x1bOF", {scan(0x4F)}},
        {"\x1b[1~", {scan(0x47)}},  {"\x1b[7~", {scan(0x47)}},  {"\x1b[4~", {scan(0x4F)}},
        {"\x1b[8~", {scan(0x4F)}},  {"\x1b[2~", {scan(0x52)}},  {"\x1b[3~", {scan(0x53)}},
        {"\x1b[5~", {scan(0x49)}},  {"\x1b[6~", {scan(0x51)}},  {"\x1bOP", {scan(0x3B)}},
        {"\x1bOQ", {scan(0x3C)}},   {"\x1bOR", {scan(0x3D)}},   {"\x1bOS", {scan(0x3E)}},
        {"\x1b[11~", {scan(0x3B)}}, {"\x1b[12~", {scan(0x3C)}}, {"\x1b[13~", {scan(0x3D)}},
        {"\x1b[14~", {scan(0x3E)}}, {"\x1b[15~", {scan(0x3F)}}, {"\x1b[17~", {scan(0x40)}},
        {"\x1b[18~", {scan(0x41)}}, {"\x1b[19~", {scan(0x42)}}, {"\x1b[20~", {scan(0x43)}},
        {"\x1b[21~", {scan(0x44)}}, {"\x1b[23~", {scan(0x57)}}, {"\x1b[24~", {scan(0x58)}},
        {"\x1bOM", {scan(0x1C)}},   {"\x1bOo", {scan(0x35)}},   {"\x1b[E", {scan(0x4C)}},
        {"\x1b[[A", {scan(0x3B)}},  {"\x1b[[E", {scan(0x3F)}},
    });
}

TEST(KeyDecoderTest, ModifiersAreIgnored) {
    check({
        {"\x1b[1;5A", {scan(0x48)}},
        {"\x1b[1;2D", {scan(0x4B)}},
        {"\x1b[3;5~", {scan(0x53)}},
        {"\x1b[24;2~", {scan(0x58)}},
        {"\x1b[1;2P", {scan(0x3B)}},
        {"\x1bO5S", {scan(0x3E)}},
    });
}

TEST(KeyDecoderTest, PlainBytesAndTheBackspaceKey) {
    check({
        {"aZ~", {ch('a'), ch('Z'), ch('~')}},
        {"\x7f", {ch(8)}},
        {"\x08", {ch(8)}},
        {"\r\n\t\x03", {ch(13), ch(10), ch(9), ch(3)}},
        // Without UTF-8 (pipe mode) high bytes are characters of their own.
        {"\xc3\xa9\xb0", {ch(0xC3), ch(0xA9), ch(0xB0)}},
    });
}

TEST(KeyDecoderTest, EscapeAloneOrBeforeAnotherKey) {
    check({
        {"\x1b", {ch(27)}},
        {"\x1b\x1b", {ch(27), ch(27)}},
        {"\x1bx", {ch(27), ch('x')}},
        {"\x1b\x1b[A", {ch(27), scan(0x48)}},
        {"\x1b\r", {ch(27), ch(13)}},
    });
}

TEST(KeyDecoderTest, UnknownOrBrokenSequencesAreSwallowedWhole) {
    check({
        {"\x1b[99~x", {ch('x')}},
        {"\x1b[200~y", {ch('y')}},
        {"\x1b[Zq", {ch('q')}},
        {"\x1bOzq", {ch('q')}},
        {"\x1b[16~z", {ch('z')}},
        {"\x1b[22;5~z", {ch('z')}},
        // Broken off: what came is dropped, nothing after it is lost.
        {"\x1b[1", {}},
        {"\x1b[", {}},
        {"\x1b[1\rA", {ch(13), ch('A')}},
        {"\x1bO\tB", {ch(9), ch('B')}},
        // A parameter too long for any key is no key, and no overflow.
        {"\x1b[99999999999999999999~k", {ch('k')}},
    });
}

TEST(KeyDecoderTest, Utf8OnATerminalBecomesCodePage437) {
    check(
        {
            {"\xc3\xa9", {ch(0x82)}},        // é
            {"\xe2\x96\x91", {ch(0xB0)}},    // light shade
            {"\xc2\xa0", {ch(0xFF)}},        // no-break space
            {"\xe2\x82\xac!", {ch('!')}},    // the euro sign has no byte
            {"\xf0\x9f\x98\x80x", {ch('x')}},
            {"\xc3" "A", {ch('A')}},         // cut short: the next key survives
            {"\xc3", {}},
        },
        true);
}

}  // namespace
