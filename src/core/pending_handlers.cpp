// Handlers whose features are not built yet.  Each is weak, so the real
// definition in its module replaces it at link time; each raises an error of
// its own until then.  Delete a line when its handler lands.
#include "core/errors.h"
#include "core/handlers.h"

#define PENDING(h) __attribute__((weak)) void h() { not_built_yet(); }

PENDING(cmd_system)
PENDING(cmd_cls)
PENDING(cmd_pause)
PENDING(cmd_timer)
PENDING(cmd_cursor)
PENDING(cmd_colour)
PENDING(cmd_settitle)
PENDING(fn_date_s)
PENDING(fn_time_s)
PENDING(fn_timer)
PENDING(fn_zv_hres)
PENDING(fn_zv_vres)
PENDING(fn_zv_device_s)
PENDING(fn_zv_cmdline_s)
PENDING(cmd_edit)
PENDING(cmd_wedit)
PENDING(cmd_option)
