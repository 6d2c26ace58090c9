// INPUT and LINE INPUT: one line read from the console or a file number,
// spread over a list of variables as comma-separated fields, or stored whole
// in one string variable.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/tokens.h"
#include "expr/expr.h"
#include "io/files.h"
#include "statements/statements.h"
#include "vars/vars.h"

namespace {

constexpr int MAX_INPUT_ENTRIES = 99;
constexpr int MAX_LINE_INPUT_ENTRIES = 3;
constexpr uint8_t TYPE_BITS = TYPE_FLOAT | TYPE_STRING | TYPE_INTEGER;

bool is_separator_entry(Span entry) { return entry.is(',') || entry.is(';'); }

// The prompt literal is shown as typed, without its quotes: it is not
// evaluated.
void write_prompt_literal(Span literal) {
    for (const uint8_t* p = literal.start + 1; p < literal.end - 1; ++p) console_put_char(*p);
}

// The variable's reference is read where it stands: the look-up stops at
// the end of the name and its subscripts, before the separator that follows.
void assign_field(Span reference, const uint8_t* chars, int length) {
    const FoundVariable found = locate_variable(reference.start, 0, 0);
    void* target = found.value;
    refuse_constant(found);
    const VariableEntry& entry = VariableTable[found.entry];
    switch (entry.type & TYPE_BITS) {
        case TYPE_STRING:
            store_string(static_cast<uint8_t*>(target), chars, length, entry.max_length);
            break;
        case TYPE_INTEGER: *static_cast<int64_t*>(target) = input_field_integer(chars, length); break;
        default: *static_cast<double*>(target) = input_field_float(chars, length); break;
    }
}

bool is_digit_in(const uint8_t* p, const uint8_t* end) { return p < end && is_digit(*p); }

}  // namespace

void next_input_field(const uint8_t** line, const uint8_t** start, int* length) {
    const uint8_t* p = *line;
    while (*p == ' ') ++p;
    if (*p == '"') {
        // Quoted: kept exactly, commas and spaces included; what follows the
        // closing quote up to the next comma is dropped.
        const uint8_t* text = ++p;
        while (*p && *p != '"') ++p;
        *start = text;
        *length = static_cast<int>(p - text);
        while (*p && *p != ',') ++p;
    } else {
        const uint8_t* text = p;
        while (*p && *p != ',') ++p;
        const uint8_t* end = p;
        while (end > text && end[-1] == ' ') --end;
        *start = text;
        *length = static_cast<int>(end - text);
    }
    if (*p == ',') ++p;
    *line = p;
}

int64_t input_field_integer(const uint8_t* chars, int length) {
    const uint8_t* p = chars;
    const uint8_t* end = chars + length;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Accumulated as a negative number, whose range reaches one further, so
    // that the most negative value needs no special case.
    int64_t value = 0;
    bool saturated = false;
    for (; is_digit_in(p, end); ++p) {
        int digit = *p - '0';
        if (value < (INT64_MIN + digit) / 10) saturated = true;
        if (!saturated) value = value * 10 - digit;
    }
    if (saturated) return negative ? INT64_MIN : INT64_MAX;
    if (negative) return value;
    return value == INT64_MIN ? INT64_MAX : -value;
}

double input_field_float(const uint8_t* chars, int length) {
    // The longest beginning that is a decimal number: sign, digits, point,
    // digits, and an exponent only when digits follow its letter and sign.
    const uint8_t* end = chars + length;
    const uint8_t* p = chars;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const uint8_t* number = p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    bool digits = false;
    while (is_digit_in(p, end)) ++p, digits = true;
    if (p < end && *p == '.') {
        ++p;
        while (is_digit_in(p, end)) ++p, digits = true;
    }
    if (!digits) return 0.0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const uint8_t* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (is_digit_in(q, end)) {
            while (is_digit_in(q, end)) ++q;
            p = q;
        }
    }
    char text[INPUT_BUFFER_SIZE];
    int n = 0;
    for (const uint8_t* c = number; c < p && n < INPUT_BUFFER_SIZE - 1; ++c) text[n++] = static_cast<char>(*c);
    text[n] = 0;
    return std::strtod(text, nullptr);
}

void cmd_input() {
    SpanList list;
    split_spans(list, running.arguments, MAX_INPUT_ENTRIES, ",;");
    const Span* entries = list.entry;
    const int count = list.count;

    int source = 0;
    int first = 0;
    if (count >= 3 && entries[0].first() == '#') {
        source = file_number_after_hash(entries[0]);
        first = 2;
    } else if (count >= 3 && entries[0].first() == '"' && is_separator_entry(entries[1])) {
        write_prompt_literal(entries[0]);
        if (entries[1].is(';')) console_put_string("? ");
        first = 2;
    } else {
        console_put_string("? ");
    }
    if (first >= count) signal_error("Syntax");

    // The fields are taken from a copy: a subscript may call a FUNCTION that
    // prints a number or reads a line, and both go through InputBuffer.
    uint8_t typed[INPUT_BUFFER_SIZE];
    read_line(source, InputBuffer);
    std::memcpy(typed, InputBuffer, sizeof typed);
    const uint8_t* line = typed;
    for (int k = first; k < count; ++k) {
        if (is_separator_entry(entries[k])) continue;
        const uint8_t* field;
        int length;
        next_input_field(&line, &field, &length);
        // Each variable is assigned before the next field is looked at, so
        // an error keeps the assignments made before it.
        assign_field(entries[k], field, length);
    }
}

void cmd_line_input() {
    SpanList list;
    split_spans(list, running.arguments, MAX_LINE_INPUT_ENTRIES, ",;");
    const Span* entries = list.entry;
    const int count = list.count;
    if (count != 1 && count != 3) signal_error("Syntax");

    int source = 0;
    if (count == 3) {
        if (entries[0].first() == '#' && entries[1].is(',')) {
            source = file_number_after_hash(entries[0]);
        } else {
            if (!is_separator_entry(entries[1])) signal_error("Syntax");
            put_counted_string(get_string(entries[0]), 0);
        }
    }

    // Both checks come before the line is read, so a wrong variable does not
    // swallow a line meant for the next statement.
    const FoundVariable found = locate_variable(entries[count - 1].start, 0, 0);
    auto* target = static_cast<uint8_t*>(found.value);
    refuse_constant(found);
    const VariableEntry& entry = VariableTable[found.entry];
    if ((entry.type & TYPE_BITS) != TYPE_STRING) signal_error("Invalid variable");
    const int max_length = entry.max_length;

    read_line(source, InputBuffer);
    int length = 0;
    while (InputBuffer[length]) ++length;
    store_string(target, InputBuffer, length, max_length);
}
