// The round trip of program text as a property: for generated lines, the
// stored form listed and tokenised again is the same program, and the text
// the listing gives is settled after one pass (what SAVE writes is what the
// next SAVE writes).
//
// Lines come from a seeded generator: every keyword of both tables with
// arguments of its kind, names that begin with keywords, the PRINT shorthand,
// spacing from none to many and tabs, mixed case, strings and comments full
// of keywords, colons and quotes, labels, line numbers at their bounds,
// numbers in every form, operators as words and symbols, and lines near the
// 255-character limit.
//
// A longer run, or another seed, from the environment:
//   ZORVAN_ROUND_TRIP_LINES=1000000 ZORVAN_ROUND_TRIP_SEED=5 build/tests/zorvan_tests --gtest_filter='RoundTripProperty.*'
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "core/listing.h"
#include "core/program.h"
#include "token_test_support.h"

namespace {

constexpr uint64_t DEFAULT_SEED = 17;
constexpr long DEFAULT_LINES = 4000;

long from_environment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

const char* const KEYWORD_LIKE_NAMES[] = {
    "PRINTER", "TOTAL", "FORM", "IFFY", "ENDING", "ORDER", "TOP", "NOTE", "REMARK", "LETTER", "ANDY",
    "MODE", "ASK", "STEPS", "THENCE", "ELSEWHERE", "TIMER2", "PIE", "TOO", "ZV.X", "DATA1", "EXITS",
    "GOTOX", "ONE", "ASX", "XORY", "Done", "NEXTX", "INPUTS", "CLSX", "RUNNER", "SUBTOTAL", "WENDY",
    "LOOPY", "CASES", "Select", "ERRORS", "Pi2", "Rnd1", "MODULE", "NOTHING", "TOKEN", "endif2",
    // Keywords themselves, where a name may stand: after LET, in expressions.
    "REM", "TO", "PI", "OR", "TIMER", "STEP", "ZV.Ver", "PRINT", "THEN", "ELSE", "DATA", "LET", "Rnd",
};

const char* const NUMBERS[] = {
    "0", "1", "7", "10", "255", "256", "32767", "65001", "65002", "9223372036854775807",
    "9223372036854775808", "12345678901234567890", "123456789012345678901", "007", ".5", "5.", "0.0",
    "3.14159", "1E3", "1e+5", "2.5E-3", "1.7976931348623157e308", "1.79769313486231e308", "1E", "1.2.3",
    "1E5E5", "4.9e-324", "&HFF", "&hff", "&H", "&O17", "&B101", "&HFFFFFFFFFFFFFFFFF", "&X1", "1.0E+",
    ".", "..5", "1e-", "00000000", "12345678", "1234567",
};

const char* const TEXT_PIECES[] = {
    "PRINT", "rem", "'", "\"", ":", "::", "LET x=1", "Then", " else ", "?", "a:b", "It's", "\"\"", "TO",
    "end if", "x", " ", "  ", "#", "@", "%", "$", "!", "&", "(", ")", "=", ";", ",", "\\", "~", "{}",
};

const char* const LINE_NUMBERS[] = {
    "0", "1", "9", "10", "32", "100", "255", "256", "257", "512", "513", "1000", "32767", "65000",
    "65001", "65002", "70000", "99999", "999999", "1234567", "12345678", "00010", "0000001", "1A", "10E",
};

class LineGenerator {
public:
    explicit LineGenerator(uint64_t seed) : rng_(seed) {}

    std::string line() {
        if (chance(3)) return random_bytes();
        if (chance(15)) return word_soup();
        std::string text;
        if (chance(55)) text += pick(LINE_NUMBERS) + spacing();
        if (chance(15)) text += spacing();
        if (chance(20)) text += label_name() + ":" + spacing();
        const bool long_line = chance(8);
        const size_t target = long_line ? 200 + below(56) : 0;
        int statements = 1 + below(4);
        for (int i = 0; i < statements || text.size() < target; ++i) {
            if (i > 0) text += separator();
            text += statement();
            if (text.size() > 300) break;
        }
        if (chance(10)) text += spacing() + "'" + free_text();
        if (chance(5)) text += separator();
        if (long_line && chance(50)) text.resize(target);
        if (text.size() > static_cast<size_t>(MAX_LINE_LENGTH)) text.resize(MAX_LINE_LENGTH);
        return text;
    }

private:
    std::mt19937_64 rng_;

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N>
    std::string pick(const char* const (&list)[N]) {
        return list[below(static_cast<int>(N))];
    }

    // From no space at all to a long run, tabs included.
    std::string spacing() {
        switch (below(12)) {
            case 0: case 1: case 2: return "";
            case 3: return "  ";
            case 4: return "\t";
            case 5: return " \t ";
            case 6: return std::string(2 + below(12), ' ');
            default: return " ";
        }
    }
    // Where two words must stay apart, at least one space or tab.
    std::string gap() {
        std::string s = spacing();
        return s.empty() || chance(3) ? s + " " : s;
    }
    std::string separator() {
        std::string s = spacing() + ":";
        while (chance(10)) s += spacing() + ":";
        return s + spacing();
    }

    std::string in_case(const std::string& word) {
        std::string out = word;
        const int mode = below(4);
        for (char& c : out) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (mode == 1) c = static_cast<char>(std::toupper(u));
            else if (mode == 2) c = static_cast<char>(std::tolower(u));
            else if (mode == 3) c = static_cast<char>(chance(50) ? std::toupper(u) : std::tolower(u));
        }
        return out;
    }
    // A keyword as typed: any case, its inner space any run of spaces or tabs.
    std::string keyword(const char* name) {
        std::string out;
        for (const char* c = name; *c; ++c) {
            if (*c == ' ') out += chance(70) ? std::string(" ") : std::string(1 + below(3), chance(50) ? ' ' : '\t');
            else out += *c;
        }
        return in_case(out);
    }

    std::string plain_name(int length) {
        static const char first[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
        static const char rest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.";
        std::string out(1, first[below(sizeof first - 1)]);
        while (static_cast<int>(out.size()) < length) out += rest[below(sizeof rest - 1)];
        return out;
    }
    std::string name() {
        std::string out;
        const int kind = below(10);
        if (kind < 4) out = in_case(pick(KEYWORD_LIKE_NAMES));
        else if (kind < 5) out = plain_name(30 + below(5));  // about the 32-character limits
        else out = plain_name(1 + below(6));
        if (chance(25)) out += "$%!"[below(3)];
        return out;
    }
    std::string label_name() { return chance(70) ? name().substr(0, 32 + (chance(10) ? 2 : 0)) : in_case(pick(KEYWORD_LIKE_NAMES)); }

    std::string number() {
        std::string n = pick(NUMBERS);
        if (chance(10)) n = std::to_string(rng_() % 100000);
        return chance(15) ? std::string("-") + n : n;
    }

    std::string free_text() {
        std::string out;
        const int pieces = below(6);
        for (int i = 0; i < pieces; ++i) out += (chance(50) ? keyword(pick(TEXT_PIECES).c_str()) : name()) + spacing();
        return out;
    }
    // A string literal with keywords, colons and quotes inside; now and then
    // two in a row ("" inside) or one left open at the end of the line.
    std::string string_literal() {
        std::string out = std::string("\"") + free_text();
        std::string::size_type q;
        while ((q = out.find('"', 1)) != std::string::npos) out[q] = '\'';
        if (chance(5)) return out;  // unterminated: the rest of the line is in it
        out += "\"";
        if (chance(10)) out += "\"x\"";
        return out;
    }

    const KeywordEntry& token_row_of_kind(uint8_t kind) {
        for (;;) {
            const KeywordEntry& row = TokenTable[below(TOKEN_ROWS)];
            if (kind == 0 ? (row.type & 0xF0) == 0 : (row.type & kind) != 0) return row;
        }
    }

    std::string function_call(int depth) {
        const KeywordEntry& row = token_row_of_kind(KIND_FUNCTION);
        std::string n = row.name;
        n.pop_back();  // the bracket
        std::string out = keyword(n.c_str()) + spacing() + "(";
        const int args = 1 + below(3);
        for (int i = 0; i < args; ++i) out += (i ? std::string(",") + spacing() : spacing()) + expression(depth + 1);
        return out + spacing() + ")";
    }

    std::string operand(int depth) {
        switch (below(depth > 2 ? 5 : 10)) {
            case 0: case 1: return number();
            case 2: case 3: return name();
            case 4: return string_literal();
            case 5: return function_call(depth);
            case 6: return keyword(token_row_of_kind(KIND_NOARG_FUNCTION).name);
            case 7: return std::string("(") + spacing() + expression(depth + 1) + spacing() + ")";
            case 8: return (chance(50) ? std::string("-") : keyword("Not") + gap()) + operand(depth + 1);
            default: return name() + spacing() + "(" + expression(depth + 1) + (chance(40) ? std::string(",") + spacing() + number() : "") + ")";
        }
    }

    std::string binary_operator() {
        if (chance(5)) return gap() + keyword(token_row_of_kind(0).name) + gap();  // a separator word out of place
        const KeywordEntry& row = token_row_of_kind(KIND_OPERATOR);
        const bool word = is_letter(static_cast<uint8_t>(row.name[0]));
        return (word && chance(90) ? gap() : spacing()) + keyword(row.name) + (word && chance(90) ? gap() : spacing());
    }

    std::string expression(int depth = 0) {
        std::string out = operand(depth);
        while (depth < 3 && chance(35)) out += binary_operator() + operand(depth + 1);
        return out;
    }
    std::string expression_list(int most) {
        std::string out;
        const int n = below(most + 1);
        for (int i = 0; i < n; ++i) out += (i ? spacing() + ",;"[below(2)] + spacing() : "") + expression();
        return out;
    }
    std::string target() {
        std::string out = name();
        if (chance(30)) out += spacing() + "(" + expression_list(2) + (chance(10) ? ":" : "") + ")";
        return out;
    }
    std::string word(const char* name) { return gap() + keyword(name) + gap(); }
    std::string jump_target() { return chance(50) ? pick(LINE_NUMBERS) : label_name(); }

    // The arguments a command takes, in the shape it takes them, with the
    // separator words of the token table where they belong.
    std::string arguments(const std::string& command, int depth) {
        auto is = [&](const char* n) { return command == n; };
        if (is("If") || is("ElseIf") || is("Else If")) {
            std::string out = expression() + word("Then");
            const int form = below(4);
            if (form == 1) out += statement(depth + 1) + (chance(50) ? word("Else") + statement(depth + 1) : "");
            if (form == 2) out += jump_target() + (chance(50) ? word("Else") + jump_target() : "");
            if (form == 3) out = expression() + word("GoTo") + jump_target();
            return out;
        }
        if (is("For")) return name() + spacing() + "=" + spacing() + expression() + word("To") + expression() + (chance(50) ? word("Step") + expression() : "");
        if (is("Next")) return chance(50) ? name() : "";
        if (is("Do") || is("Loop")) return chance(60) ? keyword(chance(50) ? "While" : "Until") + gap() + expression() : "";
        if (is("While") || is("Case") || is("Select Case")) {
            if (is("Case") && chance(40)) return expression() + word("To") + expression();
            if (is("Case") && chance(30)) return std::string("IS") + spacing() + ">" + spacing() + expression();
            return expression_list(2);
        }
        if (is("GoTo") || is("GoSub") || is("Restore")) return jump_target();
        if (is("On")) {
            if (chance(50)) return keyword("Error") + gap() + keyword(chance(50) ? "Skip" : "GoTo") + gap() + jump_target();
            return expression() + word(chance(50) ? "GoTo" : "GoSub") + jump_target() + "," + spacing() + jump_target();
        }
        if (is("Dim") || is("Local") || is("Static") || is("Const")) {
            std::string out = target();
            if (chance(30)) out += word("As") + keyword(chance(50) ? "INTEGER" : "STRING");
            if (chance(40)) out += spacing() + "=" + spacing() + expression();
            if (chance(30)) out += std::string(",") + spacing() + target();
            return out;
        }
        if (is("Sub") || is("Function")) return name() + (chance(60) ? spacing() + "(" + name() + (chance(40) ? word("As") + keyword("INTEGER") : "") + ")" : "");
        if (is("Open")) return string_literal() + word("For") + keyword(chance(50) ? "Input" : "Output") + word("As") + "#" + number();
        if (is("Rem") || is("Data")) return free_text() + (chance(30) ? string_literal() : "");
        if (is("Let")) return target() + spacing() + "=" + spacing() + expression();
        if (is("Print") || is("Input") || is("Line Input"))
            return (chance(15) ? std::string("#") + number() + "," + spacing() : "") + expression_list(4);
        return expression_list(3);
    }

    std::string statement(int depth = 0) {
        const int kind = below(20);
        if (kind < 11 || depth > 1) {
            const KeywordEntry& row = CommandTable[below(COMMAND_ROWS)];
            std::string rest = arguments(row.name, depth);
            // Nothing, one space or more after the word: no space may turn
            // the word and what follows into one longer name.
            return keyword(row.name) + (rest.empty() ? spacing() : chance(15) ? spacing() : gap()) + rest;
        }
        if (kind < 14) return target() + spacing() + "=" + spacing() + expression();  // implied LET
        if (kind < 16) return std::string("?") + spacing() + expression_list(3);
        if (kind < 17) return name() + gap() + expression_list(2);  // a SUB call
        if (kind < 18) return keyword("Let") + gap() + in_case(pick(KEYWORD_LIKE_NAMES)) + (chance(70) ? spacing() + "=" + spacing() + expression() : "");
        if (kind < 19) return label_name() + ":" + spacing() + (chance(50) ? statement(depth + 1) : "");
        return free_text();
    }

    // Keywords, names, numbers and punctuation in any order, run together or
    // apart: the adjacencies no grammar would think of.
    std::string word_soup() {
        static const char* const punctuation[] = {":", "::", "\"", "'", "?", "(", ")", "=", ",", ";", "#", "+", "-", "&", "$", "."};
        std::string out = chance(40) ? pick(LINE_NUMBERS) + spacing() : "";
        const int n = 1 + below(14);
        for (int i = 0; i < n; ++i) {
            switch (below(6)) {
                case 0: out += keyword(CommandTable[below(COMMAND_ROWS)].name); break;
                case 1: out += keyword(TokenTable[below(TOKEN_ROWS)].name); break;
                case 2: out += name(); break;
                case 3: out += number(); break;
                default: out += pick(punctuation); break;
            }
            out += spacing();
        }
        if (out.size() > static_cast<size_t>(MAX_LINE_LENGTH)) out.resize(MAX_LINE_LENGTH);
        return out;
    }

    // Any bytes at all: control characters, tabs, bytes with bit 7 set.
    std::string random_bytes() {
        std::string out;
        const int n = below(MAX_LINE_LENGTH + 1);
        for (int i = 0; i < n; ++i) {
            int c = below(10) < 8 ? 0x20 + below(0x5F) : below(256);
            if (c == 0) c = ' ';
            out += static_cast<char>(c);
        }
        return out;
    }
};

// The longest text the tokeniser reads in one line.
constexpr size_t LONGEST_READABLE_LINE = INPUT_BUFFER_SIZE - 1;

// The stored form of a line of text, as the loader keeps it.
Bytes stored_text(const std::string& text) {
    std::memset(InputBuffer, 0, INPUT_BUFFER_SIZE);
    std::memcpy(InputBuffer, text.data(), std::min(text.size(), LONGEST_READABLE_LINE));
    encode_line(EncodeMode::program);
    Bytes tokens(TokenBuffer, TokenBuffer + TOKEN_BUFFER_SIZE);
    return stored_form(tokens);
}

std::string listing_of(const Bytes& stored) {
    Bytes line = stored;
    line.insert(line.end(), {0, 0});  // as in program memory: the end mark follows
    char text[LISTING_TEXT_SIZE];
    line_to_text(line.data(), text);
    return text;
}

bool keyword_starts_like_a_name(const KeywordEntry* row) { return row && is_name_char(static_cast<uint8_t>(row->name[0])); }
bool keyword_ends_like_a_name(const KeywordEntry* row) {
    if (!row || !row->name[0]) return false;
    const int c = static_cast<uint8_t>(row->name[std::strlen(row->name) - 1]);
    return is_name_char(c) || c == '$' || c == '%' || c == '!';
}

// The stored form with the differences one listing may make taken out, so two
// stored lines compare equal exactly when they are the same program: the
// space the listing writes after a line number, after a label and between a
// keyword and the word after it, the place of a left-out LET among the spaces
// that begin its statement, and spaces or empty statements at the end.
Bytes canonical(const Bytes& stored) {
    size_t header = (!stored.empty() && stored[0] == MARK_LINE_START) ? 1 : 0;
    const bool numbered = header < stored.size() && stored[header] == MARK_LINE_NUMBER;
    if (numbered) header += 3;
    std::vector<Bytes> statements(1);
    for (size_t i = header; i + 1 < stored.size(); ++i) {
        if (stored[i] == 0) statements.emplace_back();
        else statements.back().push_back(stored[i]);
    }
    auto blank = [](const Bytes& s) { return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == ' '; }); };
    while (statements.size() > 1 && blank(statements.back())) statements.pop_back();
    Bytes& last = statements.back();
    while (!last.empty() && last.back() == ' ') last.pop_back();

    Bytes out(stored.begin(), stored.begin() + static_cast<long>(header));
    const bool body_is_empty = statements.size() == 1 && statements[0].empty();
    if (numbered && !body_is_empty && (statements[0].empty() || statements[0][0] != ' ')) out.push_back(' ');
    for (size_t s = 0; s < statements.size(); ++s) {
        if (s) out.push_back(0);
        const Bytes& st = statements[s];
        bool statement_start = true;
        for (size_t i = 0; i < st.size(); ++i) {
            const uint8_t b = st[i];
            if (b == MARK_LABEL) {
                const size_t length = st[i + 1];
                out.insert(out.end(), st.begin() + static_cast<long>(i), st.begin() + static_cast<long>(i + 2 + length));
                i += 1 + length;
                if (i + 1 < st.size() && st[i + 1] != ' ') out.push_back(' ');
                statement_start = true;
                continue;
            }
            if (statement_start) {
                if (b == ' ') {
                    out.push_back(b);
                    continue;
                }
                statement_start = false;
                if (b == codes.cmd_let) {
                    while (i + 1 < st.size() && st[i + 1] == ' ') out.push_back(st[++i]);
                }
                out.push_back(b);
                continue;
            }
            out.push_back(b);
            if (b >= TOKEN_BASE) {
                const bool command_follows = b == codes.then_ || b == codes.else_;
                if (i + 1 < st.size() && keyword_ends_like_a_name(token_row(b))) {
                    const uint8_t next = st[i + 1];
                    const bool runs_on = next >= TOKEN_BASE ? keyword_starts_like_a_name(command_follows ? command_row(next) : token_row(next))
                                                            : is_name_char(next);
                    if (runs_on) out.push_back(' ');
                }
                statement_start = command_follows;
            }
        }
    }
    out.push_back(0);
    return out;
}

std::string shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Which keywords a stored line holds: command codes where a statement
// starts, token codes elsewhere.
struct KeywordsSeen {
    bool command[COMMAND_ROWS] = {};
    bool token[TOKEN_ROWS] = {};

    void note(const Bytes& stored) {
        size_t i = (!stored.empty() && stored[0] == MARK_LINE_START) ? 1 : 0;
        if (i < stored.size() && stored[i] == MARK_LINE_NUMBER) i += 3;
        bool statement_start = true;
        for (; i < stored.size(); ++i) {
            const uint8_t b = stored[i];
            if (b == MARK_LABEL) {
                i += 1 + stored[i + 1];
            } else if (b == 0) {
                statement_start = true;
            } else if (b >= TOKEN_BASE && statement_start) {
                if (command_row(b)) command[b - TOKEN_BASE] = true;
                statement_start = false;
            } else if (b >= TOKEN_BASE) {
                if (token_row(b)) token[b - TOKEN_BASE] = true;
                statement_start = b == codes.then_ || b == codes.else_;
            } else if (b != ' ') {
                statement_start = false;
            }
        }
    }
    std::string missing() const {
        std::string names;
        for (int row = 0; row < COMMAND_ROWS; ++row)
            if (!command[row]) names += std::string(" [") + CommandTable[row].name + "]";
        for (int row = 0; row < TOKEN_ROWS; ++row)
            if (!token[row]) names += std::string(" (") + TokenTable[row].name + ")";
        return names;
    }
};

enum class Trip { kept, too_long, failed };

// Stores a typed line, lists it, stores the listing and lists that again.
// The two stored forms must be the same program, the second listing the same
// text as the first, and a stored form with nothing to normalise must come
// back byte for byte.  On a failure `report` says what happened.
Trip round_trip(const std::string& source, std::string* report, KeywordsSeen* seen = nullptr) {
    const Bytes first = stored_text(source);
    if (seen) seen->note(first);
    const std::string text = listing_of(first);
    if (text.size() > LONGEST_READABLE_LINE) return Trip::too_long;
    const Bytes second = stored_text(text);
    const std::string again = listing_of(second);
    const bool same_program = canonical(first) == canonical(second);
    const bool settled = again == text;
    const bool exact_when_canonical = canonical(first) != first || second == first;
    if (same_program && settled && exact_when_canonical) return Trip::kept;
    *report = "option case " + std::to_string(option.letter_case) + "\n" +
              "  typed:   [" + shown(source) + "]\n" +
              "  listed:  [" + shown(text) + "]\n" +
              "  relisted:[" + shown(again) + "]\n" +
              "  stored:  " + hex_of(first) + "\n" +
              "  again:   " + hex_of(second) + "\n" +
              (same_program ? "" : "  the program changed\n") + (settled ? "" : "  the listing is not settled\n") +
              (exact_when_canonical ? "" : "  a settled line changed its bytes\n");
    return Trip::failed;
}

class RoundTripProperty : public TokenTest {
protected:
    void TearDown() override { option.letter_case = CASE_AS_TABLE; }
};

TEST_F(RoundTripProperty, ListingAndTokenisingAgainKeepTheProgram) {
    const uint64_t seed = static_cast<uint64_t>(from_environment("ZORVAN_ROUND_TRIP_SEED", DEFAULT_SEED));
    const long lines = from_environment("ZORVAN_ROUND_TRIP_LINES", DEFAULT_LINES);
    LineGenerator generate(seed);
    std::mt19937_64 case_choice(seed ^ 0x5A5A);
    long checked = 0, too_long = 0, failures = 0;
    KeywordsSeen seen;
    for (long n = 0; n < lines && failures < 5; ++n) {
        const std::string source = generate.line();
        option.letter_case = static_cast<int>(case_choice() % 3);
        std::string report;
        const Trip trip = round_trip(source, &report, &seen);
        if (trip == Trip::too_long) {
            ++too_long;  // longer than a line the tokeniser reads
            continue;
        }
        ++checked;
        if (trip == Trip::failed) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", line " << n << ", " << report;
        }
    }
    // Most generated lines list within the typed-line limit; the rest are
    // lines of PRINT shorthands and the like, which only grow.
    EXPECT_GT(checked, (lines - failures) * 8 / 10) << "seed " << seed << ": " << too_long << " listings longer than a line";
    // and every keyword of both tables was among them, as the tokeniser read it.
    if (lines >= DEFAULT_LINES) {
        EXPECT_EQ(seen.missing(), "") << "seed " << seed << ": keywords never generated";
    }
}

// Every run of up to three pieces that meet awkwardly: keywords that end or
// begin like names, the PRINT shorthand, colons, quotes, digits after a
// line number, an exponent letter, a label, 31 spaces before a bracket.
TEST_F(RoundTripProperty, EveryShortRunOfAwkwardPieces) {
    static const char* const pieces[] = {
        "?", ":", " ", "LET", "THEN", "ELSE", "A", "=", "1", "0", "(", ")", "\"", "'", "REM", "IF", "PRINT",
        "TO", "E", ".", "x:", "END", "PI", "$", "-", "&H", "12345678", "\t", "ABS", "DATA", "TIMER",
        "                               ",  // 31 spaces
    };
    const size_t count = std::size(pieces);
    long failures = 0;
    for (size_t a = 0; a < count; ++a)
        for (size_t b = 0; b <= count; ++b)
            for (size_t c = 0; c <= count && failures < 5; ++c) {
                // count stands for no piece, so shorter runs come too
                std::string source = pieces[a];
                if (b < count) source += pieces[b];
                if (b < count && c < count) source += pieces[c];
                std::string report;
                if (round_trip(source, &report) == Trip::failed) {
                    ++failures;
                    ADD_FAILURE() << report;
                }
            }
}

}  // namespace
