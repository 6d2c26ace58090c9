// Running embedded: whole sessions inside a host program (the fuzz target)
// that must outlive them.  The other files of the layer look at the flag
// where they would end the process, start a child, install a signal handler
// or sleep.
#include "platform/platform.h"
#include "platform/platform_internal.h"

bool platform_embedded;
int64_t embedded_clock_offset_ms;

void platform_embed() { platform_embedded = true; }
