// The break flag, the quit request and the unwind to the prompt.
#include "console/console.h"
#include "platform/platform.h"

volatile int break_requested;
int quit_requested;

void check_break() {
    platform_give_turn();
    if (break_requested) unwind_to_prompt();
}

void unwind_to_prompt() { throw PromptUnwind{}; }
