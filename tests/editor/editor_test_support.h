// The editor under test: a clean interpreter with a program made from text
// lines, a test screen in the terminal's place, and a key script with
// snapshots of the screen taken where the script asks for them (each one
// shows what the editor had drawn when it waited for its next key).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_source.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "core/tokens.h"
#include "editor/edit_internal.h"
#include "editor/editor.h"
#include "memory/memory.h"
#include "platform/platform.h"
#include "support/test_screen.h"

namespace editor_test {

using test_screen::Screen;

constexpr int SNAP = -100;   // in a key script: take a snapshot here
constexpr int BREAK = -101;  // a break (Ctrl-\\) arriving while a key is awaited

inline std::vector<int> script;
inline size_t script_at;
inline std::vector<std::shared_ptr<Screen>> snapshots;

inline KeyEvent event_of(int code) {
    struct Scan {
        int code, scan;
    };
    static const Scan scans[] = {{KEY_UP, 0x48},    {KEY_DOWN, 0x50},      {KEY_LEFT, 0x4B},
                                 {KEY_RIGHT, 0x4D}, {KEY_INSERT, 0x52},    {KEY_HOME, 0x47},
                                 {KEY_END, 0x4F},   {KEY_PAGE_UP, 0x49},   {KEY_PAGE_DOWN, 0x51}};
    for (const Scan& s : scans)
        if (s.code == code) return KeyEvent{0, s.scan};
    if (code >= KEY_F1 && code <= KEY_F1 + 9) return KeyEvent{0, code - 0x56};
    return KeyEvent{code, 0};
}

inline KeyEvent scripted_read(bool) {
    while (script_at < script.size() && script[script_at] == SNAP) {
        snapshots.push_back(std::make_shared<Screen>(test_screen::screen));
        ++script_at;
    }
    if (script_at < script.size() && script[script_at] == BREAK) {
        ++script_at;
        break_requested = 1;
        return KeyEvent{KEY_NONE, 0};
    }
    if (script_at < script.size()) return event_of(script[script_at++]);
    return KeyEvent{KEY_END_OF_INPUT, 0};
}
inline KeyEvent scripted_poll() { return KeyEvent{KEY_NONE, 0}; }

// Key scripts are built from text (each character its key) and codes.
struct Keys {
    std::vector<int> codes;
    Keys() = default;
    Keys(const char* text) { add(text); }
    Keys(int code) { codes.push_back(code); }
    Keys& add(const char* text) {
        for (const char* p = text; *p; ++p) codes.push_back(static_cast<uint8_t>(*p));
        return *this;
    }
    Keys& add(const Keys& k) {
        codes.insert(codes.end(), k.codes.begin(), k.codes.end());
        return *this;
    }
    Keys& times(int n, int code) {
        for (int i = 0; i < n; ++i) codes.push_back(code);
        return *this;
    }
};
inline Keys operator+(Keys a, const Keys& b) { return a.add(b); }

class EditorTest : public ::testing::Test {
protected:
    char dir[64] = "/tmp/zorvan-editor-XXXXXX";

    void SetUp() override {
        ASSERT_NE(mkdtemp(dir), nullptr);
        unsetenv("ZVCOLOURS");
        editor_colours = EditorColours{15, 0, 14, 11, 10, 15, 5};
        prepare_keyword_tables();
        empty_program();
        full_reset();
        error_state.trap_count = 0;
        break_requested = 0;
        quit_requested = 0;
        tab_width = 4;
        option.letter_case = CASE_AS_TABLE;
        running.line = nullptr;
        running.next = nullptr;
        console_colour_set = false;
        script.clear();
        script_at = 0;
        snapshots.clear();
        console_use_key_source(KeySource{scripted_read, scripted_poll});
        test_screen::install();
    }
    void TearDown() override {
        console_use_key_source(platform_key_source());
        test_screen::uninstall();
        unsetenv("ZVCOLOURS");
        editor_colours = EditorColours{15, 0, 14, 11, 10, 15, 5};
        empty_program();
        full_reset();
        quit_requested = 0;
        tab_width = 4;
        std::string command = std::string("rm -rf ") + dir;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const char* name) { return std::string(dir) + "/" + name; }
    std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Stores the lines of `text` (LF between them) as the program.
    void program(const std::string& text) {
        set_text(text.c_str());
        ASSERT_TRUE(text_to_program().ok);
        edit_return_line = nullptr;  // as after a load
        edit_length = 0;
        EditBuffer[0] = 0;
    }
    // The stored program listed, lines separated by LF.
    std::string listing() {
        std::string all;
        static char text[LISTING_TEXT_SIZE];
        for (uint8_t* line = ProgramMemory; *line == MARK_LINE_START;) {
            if (line != ProgramMemory) all += "\n";
            line = line_to_text(line, text);
            all += text;
        }
        return all;
    }
    std::string text() { return std::string(EditBuffer, static_cast<size_t>(edit_length)); }

    // Runs EDIT with the key script; returns the message of an error it
    // raised ("" for none, "<unwound>" for an unwind without a message).
    std::string edit(const Keys& keys) {
        script = keys.codes;
        script_at = 0;
        snapshots.clear();
        error_state.message[0] = 0;
        try {
            cmd_edit();
        } catch (const PromptUnwind&) {
            return error_state.message[0] ? error_state.message : "<unwound>";
        }
        return "";
    }
    const Screen& snap(size_t i) {
        EXPECT_LT(i, snapshots.size());
        return i < snapshots.size() ? *snapshots[i] : test_screen::screen;
    }
};

}  // namespace editor_test
