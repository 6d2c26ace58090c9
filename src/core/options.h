// The OPTION settings.  Written by vars only (OPTION, the declarations that
// lock OPTION BASE, the variable reset); read by the variable table, the
// declarations and the listing.
#pragma once
#include <cstdint>

struct Options {
    int base;              // OPTION BASE: 0 or 1
    bool must_declare;     // OPTION EXPLICIT
    uint8_t default_type;  // OPTION DEFAULT: TYPE_FLOAT, TYPE_INTEGER, TYPE_STRING or 0 (NONE)
    int letter_case;       // OPTION CASE: how listings spell keywords (CASE_AS_TABLE, ...)
    bool dim_used;         // an array is laid out: OPTION BASE can no longer change
};
extern Options option;
