// A scripted keyboard for the console's key readers, and console output
// caught from descriptor 1 (it reaches it through the platform's buffer).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_source.h"
#include "core/engine.h"
#include "core/errors.h"
#include "platform/platform.h"
#include "support/console_capture.h"

namespace console_test {

// Feeds the console's readers from a shared vector of events instead of a terminal. A test loads
// the vector through keys(), and both the blocking and the polling function take events from it
// through the one index script_at, so they continue where the other stopped. SetUp installs the
// two functions and resets the globals that errors, breaks and quitting leave behind; TearDown
// puts the platform's source back.
inline std::vector<KeyEvent> script;
inline size_t script_at;
inline std::vector<bool> ctrl_c_requests;  // what each blocking read asked for

inline KeyEvent scripted_read(bool ctrl_c_as_key) {
    ctrl_c_requests.push_back(ctrl_c_as_key);
    if (script_at < script.size()) return script[script_at++];
    // A blocking read past the script reports end of input, where the poll reports no key: a
    // reader that wants more than was scripted ends instead of waiting forever.
    return KeyEvent{KEY_END_OF_INPUT, 0};
}
inline KeyEvent scripted_poll() {
    if (script_at < script.size()) return script[script_at++];
    return KeyEvent{KEY_NONE, 0};
}

inline KeyEvent ch(int c) { return KeyEvent{c, 0}; }
inline KeyEvent scan(int s) { return KeyEvent{0, s}; }
inline std::vector<KeyEvent> typed(const std::string& s) {
    std::vector<KeyEvent> keys;
    // Going through unsigned char keeps bytes above 0x7F from turning into negative key codes.
    for (unsigned char c : s) keys.push_back(ch(c));
    return keys;
}


class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        script.clear();
        script_at = 0;
        ctrl_c_requests.clear();
        console_use_key_source(KeySource{scripted_read, scripted_poll});
        break_requested = 0;
        quit_requested = 0;
        error_state.trap_count = -1;  // errors unwind quietly, leaving their message
        error_state.number = 0;
        error_state.message[0] = 0;
        tab_width = 4;
        console_column = 1;
    }
    void TearDown() override {
        console_use_key_source(platform_key_source());
        break_requested = 0;
        quit_requested = 0;
        error_state.trap_count = 0;
        error_state.number = 0;
        tab_width = 4;
    }
    void keys(std::vector<KeyEvent> k) {
        script = std::move(k);
        script_at = 0;
    }
};

}  // namespace console_test
