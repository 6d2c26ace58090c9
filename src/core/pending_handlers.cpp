// Handlers whose features are not built yet.  Each is weak, so the real
// definition in its module replaces it at link time; each raises an error of
// its own until then.  Delete a line when its handler lands.
#include "core/errors.h"
#include "core/handlers.h"

#define PENDING(h) __attribute__((weak)) void h() { not_built_yet(); }

PENDING(cmd_edit)
