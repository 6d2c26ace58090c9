// The settings text of a serial port's OPEN, read into PortSettings.  The
// short form is the old mode-command order of fields; the keyword form names
// each one, and is told apart by its "=".
#include <cstring>

#include "io/serial.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Stops at the terminating zero too, since that is not a blank, so a scan never runs past the
// text.
const char* skip_blanks(const char* p) {
    while (is_blank(*p)) ++p;
    return p;
}

// A field of the text: [begin, end), compared without regard to case.
struct Field {
    const char* begin;
    const char* end;

    bool is(const char* word) const {
        size_t length = std::strlen(word);
        // Comparing lengths first keeps the loop inside the field and stops "1" from matching
        // "1.5".
        if (static_cast<size_t>(end - begin) != length) return false;
        for (size_t i = 0; i < length; ++i)
            if (upper(begin[i]) != upper(word[i])) return false;
        return true;
    }
    bool empty() const { return begin == end; }
};

// The old two-digit speeds stand for the hundreds (or tens) they abbreviate.
struct ShortSpeed {
    int32_t written;
    int32_t baud;
};
constexpr ShortSpeed SHORT_SPEEDS[] = {{11, 110},  {15, 150},  {30, 300},  {60, 600},  {12, 1200},
                                       {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200}};

bool read_baud(Field f, PortSettings* s) {
    // At most nine digits, so value reaches 999999999 at most and the sum below cannot overflow an
    // int32_t.
    if (f.empty() || f.end - f.begin > 9) return false;
    int32_t value = 0;
    for (const char* p = f.begin; p < f.end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    if (value == 0) return false;
    // The loop goes on after a match, which is harmless: no full speed in the table is also a
    // short one, so 96 becomes 9600 and is not translated again.
    for (const ShortSpeed& sp : SHORT_SPEEDS)
        if (sp.written == value) value = sp.baud;
    s->baud = value;
    return true;
}

bool read_parity(Field f, PortSettings* s) {
    // The length test must come first: it keeps an empty field from being read, and strchr would
    // also match a terminating zero.
    if (f.end - f.begin != 1 || !std::strchr("NEOMS", upper(*f.begin))) return false;
    s->parity = upper(*f.begin);
    return true;
}

bool read_data_bits(Field f, PortSettings* s) {
    if (f.end - f.begin != 1 || *f.begin < '5' || *f.begin > '8') return false;
    s->data_bits = static_cast<int8_t>(*f.begin - '0');
    return true;
}

// Stop bits are counted in halves so that 1.5 stays an integer: 1 gives 2, 1.5 gives 3 and 2 gives
// 4.
bool read_stop_bits(Field f, PortSettings* s) {
    if (f.is("1")) s->stop_halves = 2;
    else if (f.is("1.5")) s->stop_halves = 3;
    else if (f.is("2")) s->stop_halves = 4;
    else return false;
    return true;
}

bool read_switch(Field f, PortSwitch* to, bool handshake_allowed) {
    if (f.is("on")) *to = SWITCH_ON;
    else if (f.is("off")) *to = SWITCH_OFF;
    else if (handshake_allowed && f.is("hs")) *to = SWITCH_HANDSHAKE;
    else return false;
    return true;
}

// Short form: a missing flow field means no flow control at all.
bool read_flow(Field f, PortSettings* s) {
    // Both kinds of flow control are cleared first, so x and p exclude each other; rts is touched
    // only by p.
    s->xon = SWITCH_OFF;
    s->cts_flow = SWITCH_OFF;
    if (f.empty()) return true;
    if (f.is("x")) s->xon = SWITCH_ON;
    else if (f.is("p")) s->cts_flow = SWITCH_ON, s->rts = SWITCH_HANDSHAKE;
    else return false;
    return true;
}

using FieldReader = bool (*)(Field, PortSettings*);
// The index is the field's position in the text, so the order here is the syntax.
constexpr FieldReader SHORT_FORM_FIELDS[] = {read_baud, read_parity, read_data_bits, read_stop_bits};

// Cuts the next comma-separated field, blanks around it dropped.
Field next_short_field(const char*& p) {
    // On return p rests on the comma or the terminating zero, which is how the caller knows
    // whether another field follows.
    p = skip_blanks(p);
    Field f{p, p};
    while (*p && *p != ',') ++p;
    f.end = p;
    while (f.end > f.begin && is_blank(f.end[-1])) --f.end;
    return f;
}

bool parse_short_form(const char* text, PortSettings* s) {
    const char* p = text;
    const int count = sizeof SHORT_FORM_FIELDS / sizeof SHORT_FORM_FIELDS[0];
    bool flow_seen = false;
    for (int i = 0;; ++i) {
        Field f = next_short_field(p);
        if (i < count) {
            if (!SHORT_FORM_FIELDS[i](f, s)) return false;
        } else if (i == count) {
            // A comma promises a field: "9600,N,8,1," is refused here, although read_flow itself
            // accepts an empty one.
            if (f.empty() || !read_flow(f, s)) return false;
            flow_seen = true;
        } else {
            return false;
        }
        if (*p == 0) break;
        ++p;  // the comma
    }
    // When the text ends before the fifth field, as in "9600,N", an empty field makes read_flow
    // switch flow control off.
    return flow_seen || read_flow(Field{p, p}, s);
}

// Keyword form: each key with what reads its value.
bool read_xon(Field f, PortSettings* s) { return read_switch(f, &s->xon, false); }
bool read_octs(Field f, PortSettings* s) { return read_switch(f, &s->cts_flow, false); }
bool read_odsr(Field f, PortSettings* s) { return read_switch(f, &s->dsr_flow, false); }
bool read_idsr(Field f, PortSettings* s) { return read_switch(f, &s->dsr_sense, false); }
bool read_to(Field f, PortSettings* s) { return read_switch(f, &s->timeouts, false); }
bool read_dtr(Field f, PortSettings* s) { return read_switch(f, &s->dtr, true); }
bool read_rts(Field f, PortSettings* s) { return read_switch(f, &s->rts, true); }

struct Keyword {
    const char* key;
    FieldReader read;
};
// The first four readers are shared with the short form, so baud=96 also means 9600.
constexpr Keyword KEYWORDS[] = {
    {"baud", read_baud}, {"parity", read_parity}, {"data", read_data_bits}, {"stop", read_stop_bits},
    {"xon", read_xon},   {"octs", read_octs},     {"odsr", read_odsr},      {"idsr", read_idsr},
    {"to", read_to},     {"dtr", read_dtr},       {"rts", read_rts},
};

bool read_keyword(Field key, Field value, PortSettings* s) {
    for (const Keyword& k : KEYWORDS)
        if (key.is(k.key)) return k.read(value, s);
    return false;
}

bool parse_keyword_form(const char* text, PortSettings* s) {
    const char* p = skip_blanks(text);
    while (*p) {
        Field key{p, p};
        while (*p && *p != '=' && !is_blank(*p)) ++p;
        key.end = p;
        p = skip_blanks(p);
        // Blanks may stand on either side of the "=", but a key without one fails the whole text.
        if (*p != '=') return false;
        p = skip_blanks(p + 1);
        // A value ends only at a blank or the end, so a comma becomes part of it and
        // "data=8,stop=1" is refused. An empty value is refused by every reader.
        Field value{p, p};
        while (*p && !is_blank(*p)) ++p;
        value.end = p;
        if (!read_keyword(key, value, s)) return false;
        p = skip_blanks(p);
    }
    return true;
}

}  // namespace

bool parse_port_settings(const char* text, PortSettings* settings) {
    // The fields are gathered in a local copy, because a reader may have stored several before a
    // later one fails; the caller's settings change only on success.
    PortSettings s{};
    const char* start = skip_blanks(text);
    if (*start == 0) return false;
    bool read = std::strchr(start, '=') ? parse_keyword_form(start, &s) : parse_short_form(start, &s);
    if (read) *settings = s;
    return read;
}
