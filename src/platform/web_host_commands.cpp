// A browser runs no host commands: the command processor's own CLS and DIR
// work, everything else (SYSTEM, the external editor) is not available.
#include "platform/platform.h"
#include "platform/platform_internal.h"

int platform_run_shell(const char*) { return COMMAND_NOT_AVAILABLE; }
int platform_run_program(const char* const*) { return COMMAND_NOT_AVAILABLE; }
