// Where the console's key readers get their key events: the platform layer,
// unless a test puts a script of keys in its place.
#pragma once
#include "platform/platform.h"

struct KeySource {
    KeyEvent (*read)(bool ctrl_c_as_key);
    KeyEvent (*poll)();
};

// Switches the key source and forgets the previous key (the CR whose LF
// would be swallowed).
void console_use_key_source(KeySource source);
// The platform layer's keyboard.
KeySource platform_key_source();
