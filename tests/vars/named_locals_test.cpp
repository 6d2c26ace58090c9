// A known call makes its parameters and its FUNCTION's result from names
// read once (declare_named_local) instead of from their text.  The table it
// leaves must be the one the text look-up leaves: the same slots in the same
// order, the same free slots taken, the same storage, and the same messages.
#include <string>
#include <vector>

#include "vars/vars_test_support.h"

namespace {

// One step of a scenario: a declaration at a call level, or a release.
struct Step {
    int depth;            // calls.depth for the step
    const char* text;     // the name as a parameter's text holds it; null: release `depth`
    bool whole_array;     // written with "()"
    unsigned options;     // besides LOOKUP_DECLARE | LOOKUP_LOCAL
    uint8_t type;         // the explicit type (AS), or 0
};

// Everything about the table a later look-up or MEMORY could see.
std::string snapshot() {
    std::string s = "count " + std::to_string(variable_count) + "\n";
    for (int i = 0; i < variable_count; ++i) {
        const VariableEntry& e = VariableTable[i];
        if (e.type == 0) {
            s += std::to_string(i) + " free\n";
            continue;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%d %.32s type %d level %d bounds %d max %d body %u storage %td\n", i,
                      e.name, e.type, e.level, e.bounds[0], e.max_length, e.body,
                      (e.type & TYPE_STRING) && !(e.type & VAR_REFERENCE) ? e.value.storage - Heap : -1);
        s += line;
    }
    return s;
}

class NamedLocalsTest : public VariableTableTest {
protected:
    // Runs the steps through the text look-up or through the names; returns
    // what each step gave and the table after each.
    std::string run_steps(const std::vector<Step>& steps, bool named) {
        reset_run_state();
        option.default_type = default_type_;
        SubFunIndex[0] = routine_;  // the reset emptied the routine index
        std::string log;
        for (const Step& step : steps) {
            calls.depth = step.depth;
            if (!step.text) {
                release_variables(step.depth);
                log += "release " + std::to_string(step.depth) + "\n" + snapshot();
                continue;
            }
            FoundVariable found{nullptr, -1};
            const std::string message = error_of([&] {
                const unsigned options = LOOKUP_DECLARE | LOOKUP_LOCAL | step.options;
                if (named) {
                    VariableName name;
                    uint8_t* end = read_variable_name(text(step.text), name);
                    ASSERT_NE(end, nullptr);
                    found = declare_named_local(name, step.whole_array, step.options, step.type);
                } else {
                    std::string written = std::string(step.text) + (step.whole_array ? "()" : "");
                    found = locate_variable(text(written), options | (step.whole_array ? LOOKUP_WHOLE_ARRAY : 0),
                                            step.type);
                }
            });
            char line[120];
            std::snprintf(line, sizeof line, "%s at %d: %s, entry %d, value %s\n", step.text, step.depth,
                          message.c_str(), found.entry,
                          !found.value ? "none"
                          : found.entry >= 0 && found.value == &VariableTable[found.entry].value ? "field"
                                                                                              : "storage");
            log += line + snapshot();
            // What the table's own search finds for the name now.
            if (message == "(no error)" && !step.whole_array) {
                const FoundVariable again = locate_variable(text(step.text), LOOKUP_FIND_ONLY, 0);
                log += "found again: " + std::to_string(again.entry) + "\n";
            }
        }
        calls.depth = 0;
        return log;
    }

    uint8_t default_type_ = TYPE_FLOAT;  // OPTION DEFAULT for the steps
    uint8_t* routine_ = nullptr;         // the one definition indexed for the steps

    void expect_same(const std::vector<Step>& steps) {
        const std::string by_text = run_steps(steps, false);
        const std::string by_name = run_steps(steps, true);
        EXPECT_EQ(by_name, by_text);
    }
};

constexpr unsigned NO_CHECK = LOOKUP_NO_NAME_CHECK;

TEST_F(NamedLocalsTest, CallsOfSeveralLevelsTakeTheSameSlots) {
    // Three calls deep, released from the inside out and in between, so that
    // later locals go into the holes the earlier ones left.
    expect_same({
        {0, "G", false, 0, 0},  // globals made by the text look-up in both runs
        {1, "N", false, NO_CHECK, 0},
        {1, "FIB", false, NO_CHECK, 0},
        {2, "N", false, NO_CHECK, 0},
        {2, "FIB", false, NO_CHECK, 0},
        {3, "N", false, NO_CHECK, 0},
        {3, "S$", false, NO_CHECK, 0},
        {3, nullptr, false, 0, 0},
        {2, nullptr, false, 0, 0},
        {2, "K%", false, NO_CHECK, 0},
        {2, "T", false, NO_CHECK, TYPE_STRING | VAR_TYPED},
        {2, "A", true, NO_CHECK, 0},
        {2, "B$", true, NO_CHECK, 0},
        {3, "N", false, NO_CHECK, TYPE_INTEGER | VAR_TYPED},
        {2, nullptr, false, 0, 0},
        {1, "X", false, NO_CHECK, 0},
        {1, nullptr, false, 0, 0},
    });
}

TEST_F(NamedLocalsTest, TheSameMessagesInTheSameOrder) {
    expect_same({
        {1, "A", false, NO_CHECK, 0},
        {1, "A", false, NO_CHECK, 0},                          // already declared
        {1, "B$", false, NO_CHECK, TYPE_INTEGER | VAR_TYPED},  // conflicting type
        {0, "G", false, 0, 0},
        {1, "G", false, NO_CHECK, 0},  // a local may take a global's name
        {2, "A", false, NO_CHECK, 0},  // and a deeper level the same name again
        {256, "D", false, NO_CHECK, 0},  // deeper than a local can be
        {1, nullptr, false, 0, 0},
    });
}

TEST_F(NamedLocalsTest, WithoutADefaultTypeAnUntypedNameIsRefused) {
    const std::vector<Step> steps = {
        {1, "A", false, NO_CHECK, 0},
        {1, "B", false, NO_CHECK, TYPE_FLOAT | VAR_TYPED},
        {1, "C%", false, NO_CHECK, 0},
    };
    default_type_ = 0;
    const std::string by_text = run_steps(steps, false);
    const std::string by_name = run_steps(steps, true);
    EXPECT_EQ(by_name, by_text);
    EXPECT_NE(by_text.find("Variable type not specified"), std::string::npos) << by_text;
}

TEST_F(NamedLocalsTest, TheNameCheckIsMadeUnlessTheCallerKnowsNoRoutineHasTheName) {
    uint8_t sub[] = {codes.cmd_sub, ' ', 'D', 'r', 'a', 'w', 0};
    routine_ = sub;
    const std::vector<Step> steps = {
        {1, "DRAW", false, 0, 0},
        {1, "DRAW", false, NO_CHECK, 0},
    };
    const std::string by_text = run_steps(steps, false);
    EXPECT_EQ(run_steps(steps, true), by_text);
    EXPECT_NE(by_text.find("A sub/fun has the same name: DRAW"), std::string::npos) << by_text;
    SubFunIndex[0] = nullptr;
}

}  // namespace
