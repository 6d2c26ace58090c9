// The break flag, the quit request and the unwind to the prompt.
#include "console/console.h"

volatile int break_requested;
int quit_requested;

void unwind_to_prompt() { throw PromptUnwind{}; }
