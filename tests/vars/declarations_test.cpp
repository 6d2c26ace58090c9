// DIM, LOCAL, STATIC, CONST and ERASE where a typed session cannot look:
// the entry a declaration leaves under each OPTION DEFAULT and OPTION BASE,
// and who owns the heap storage of statics and erased variables.
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/flow.h"
#include "vars/vars_test_support.h"

namespace {

// A STATIC's hidden global: the routine's name, the separator no name can
// contain, and the variable's name.
std::string hidden_name(const char* routine, const char* name) {
    // The look-up in entry() compares bytes exactly, so callers give both names in capitals: a
    // call of "Keep" leaves its S under "KEEP", the separator and "S".
    return std::string(routine) + static_cast<char>(HIDDEN_NAME_SEPARATOR) + name;
}

class DeclarationTest : public VariableTableTest {
protected:
    void SetUp() override {
        VariableTableTest::SetUp();
        option.base = 0;
        calls.routine[0] = 0;
    }
    // Some tests end with the depth still 1 and a routine name set, so both are put back before
    // the base class tears down.
    void TearDown() override {
        calls.depth = 0;
        calls.routine[0] = 0;
        VariableTableTest::TearDown();
    }

    // The entry with this name (capitals, no suffix) and level, or null.
    static VariableEntry* entry(const char* name, int level = 0) {
        for (int i = 0; i < variable_count; ++i) {
            VariableEntry& e = VariableTable[i];
            // A type of 0 marks a free slot, whose old name must not match. The comparison stops
            // at MAX_NAME_LENGTH, so a name that fills the field needs no null after it.
            if (e.type && e.level == level && std::strncmp(e.name, name, MAX_NAME_LENGTH) == 0) return &e;
        }
        return nullptr;
    }
    // Runs lines as if inside a call of `routine`, then ends the call.
    void run_in_call(const char* routine, const std::vector<std::string>& lines) {
        std::strcpy(calls.routine, routine);
        calls.depth = 1;
        // A failed ASSERT leaves only this helper, with the depth still 1; TearDown then puts it
        // back.
        for (const std::string& line : lines) ASSERT_EQ(run(line), "(no error)") << line;
        calls.depth = 0;
        // Only the level 1 names have to go here. The hidden globals are at level 0 and must
        // survive, since the tests look them up after the call.
        release_variables(1);
        calls.routine[0] = 0;
    }
};

// A default_type of 0 is OPTION DEFAULT NONE. An empty name means that no entry is inspected, as
// when the declaration is refused.
struct TypingCase {
    const char* label;
    uint8_t default_type;
    const char* statement;
    const char* error;        // "" for success
    const char* name;         // entry to inspect afterwards
    uint8_t type;             // its type byte
};

class DeclaredTypes : public DeclarationTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DeclaredTypes, TheEntryHasTheTypeTheDeclarationGives) {
    const TypingCase& c = GetParam();
    option.default_type = c.default_type;
    EXPECT_EQ(run(c.statement), *c.error ? c.error : "(no error)") << c.label;
    if (!*c.name) return;
    const VariableEntry* e = entry(c.name);
    ASSERT_NE(e, nullptr) << c.label;
    // The whole byte is compared, so a missing or extra VAR_TYPED or VAR_CONSTANT fails as surely
    // as a wrong base type.
    EXPECT_EQ(e->type, c.type) << c.label;
}

// The labels contain spaces, which GoogleTest does not allow in test names, so the cases are named
// by index and the label appears in the failure message.
INSTANTIATE_TEST_SUITE_P(
    OptionDefault, DeclaredTypes,
    ::testing::Values(
        TypingCase{"a suffix wins over DEFAULT INTEGER", TYPE_INTEGER, "DIM A$(3)", "", "A", TYPE_STRING},
        TypingCase{"no type word takes DEFAULT INTEGER untyped", TYPE_INTEGER, "DIM B", "", "B", TYPE_INTEGER},
        TypingCase{"AS overrides the default", TYPE_INTEGER, "DIM C AS FLOAT = 1.5", "", "C",
                   TYPE_FLOAT | VAR_TYPED},
        TypingCase{"a statement type word is typed", TYPE_FLOAT, "DIM STRING D", "", "D",
                   TYPE_STRING | VAR_TYPED},
        TypingCase{"a suffix alone is not typed", TYPE_FLOAT, "DIM E%", "", "E", TYPE_INTEGER},
        TypingCase{"DEFAULT NONE needs a type", 0, "DIM F", "Variable type not specified", "", 0},
        TypingCase{"DEFAULT NONE with a suffix", 0, "DIM G!", "", "G", TYPE_FLOAT},
        TypingCase{"DEFAULT NONE with AS", 0, "DIM H AS INTEGER = 2.5", "", "H", TYPE_INTEGER | VAR_TYPED},
        TypingCase{"DEFAULT NONE with a type word", 0, "DIM AS STRING I LENGTH 4", "", "I",
                   TYPE_STRING | VAR_TYPED},
        TypingCase{"a constant takes its value's type", 0, "CONST J = 1.5", "", "J",
                   TYPE_FLOAT | VAR_TYPED | VAR_CONSTANT},
        TypingCase{"a string constant", TYPE_INTEGER, "CONST K = \"k\"", "", "K",
                   TYPE_STRING | VAR_TYPED | VAR_CONSTANT}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DeclarationTest, BaseOneInitialisersFillFromTheFirstSubscriptFastest) {
    option.base = 1;
    ASSERT_EQ(run("DIM A(2,3) = (1,2,3,4,5,6)"), "(no error)");
    const VariableEntry* a = entry("A");
    ASSERT_NE(a, nullptr);
    const double* storage = reinterpret_cast<const double*>(a->value.storage);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(storage[n], n + 1) << "element " << n;
    // With base 1 and a first dimension of 2, A(i,j) is element (i-1) + 2*(j-1). A(2,1) is element
    // 1 and holds 2; A(1,2) is element 2 and holds 3.
    EXPECT_EQ(*static_cast<double*>(locate_variable(text("A(2,1)"), 0, 0).value), 2);
    EXPECT_EQ(*static_cast<double*>(locate_variable(text("A(1,2)"), 0, 0).value), 3);
    EXPECT_EQ(run("DIM B(1)"), "Dimensions");
    // Under base 1 C(2) has only the elements 1 and 2, so the third value has no place.
    EXPECT_EQ(run("DIM C(2) = (1,2,3)"), "Too many initialising values");
}

TEST_F(DeclarationTest, OnlyAnArrayMarksDimUsed) {
    ASSERT_EQ(run("DIM A, B$ LENGTH 3, C AS INTEGER"), "(no error)");
    EXPECT_FALSE(option.dim_used);
    ASSERT_EQ(run("DIM D%(2)"), "(no error)");
    EXPECT_TRUE(option.dim_used);
    release_variables(0);
    // A STATIC's hidden global is named after the routine, so a name is needed as well as a depth.
    std::strcpy(calls.routine, "S");
    calls.depth = 1;
    ASSERT_EQ(run("LOCAL E(3)"), "(no error)");
    EXPECT_TRUE(option.dim_used) << "LOCAL array";
    release_variables(0);
    calls.depth = 1;
    ASSERT_EQ(run("STATIC F(3)"), "(no error)");
    EXPECT_TRUE(option.dim_used) << "STATIC array";
}

TEST_F(DeclarationTest, EraseGivesBackTheStorageItOwned) {
    const size_t empty = heap_used_bytes();
    ASSERT_EQ(run("DIM A$(3), N, B(100)"), "(no error)");
    ASSERT_GT(heap_used_bytes(), empty);
    // Erasing in the reverse of the declared order makes each variable the last entry when its
    // turn comes, which lets the count fall to 0.
    ASSERT_EQ(run("ERASE B, N, A$"), "(no error)");
    EXPECT_EQ(heap_used_bytes(), empty);
    EXPECT_EQ(variable_count, 0) << "erasing the last entry shrinks the table";
    ASSERT_EQ(run("CONST S$ = \"text\""), "(no error)");
    ASSERT_EQ(run("ERASE S"), "(no error)");
    EXPECT_EQ(heap_used_bytes(), empty) << "a string constant";
}

TEST_F(DeclarationTest, AStaticKeepsOneCopyOfItsStorageAcrossCalls) {
    const size_t empty = heap_used_bytes();
    run_in_call("Keep", {"STATIC S$ LENGTH 10 = \"ab\", A(100), N = 5", "S$ = S$ + \"c\"", "A(100) = 7",
                         "N = N + 1"});
    // Measured after the call has ended, so the visible names are already released and only what
    // the statics keep is counted.
    const size_t statics = heap_used_bytes();
    EXPECT_GT(statics, empty);
    // The visible names borrowed the hidden globals' storage: ending the
    // call freed nothing, and a second call allocates nothing that stays.
    run_in_call("Keep", {"STATIC S$ LENGTH 10 = \"zz\", A(100), N = 5", "S$ = S$ + \"d\"", "N = N + 1"});
    EXPECT_EQ(heap_used_bytes(), statics);

    const VariableEntry* s = entry(hidden_name("KEEP", "S").c_str());
    ASSERT_NE(s, nullptr);
    // A string is stored as a length byte and then its text. The first call made "abc" and the
    // second added "d"; the initialiser "zz" was ignored because the static already existed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->value.storage + 1), s->value.storage[0]), "abcd");
    EXPECT_EQ(s->max_length, 10);
    const VariableEntry* a = entry(hidden_name("KEEP", "A").c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bounds[0], 100);
    // Under base 0 the bound 100 gives 101 elements, so index 100 is the last one. The second call
    // did not assign it, so the 7 comes from the first.
    EXPECT_EQ(reinterpret_cast<const double*>(a->value.storage)[100], 7);
    const VariableEntry* n = entry(hidden_name("KEEP", "N").c_str());
    ASSERT_NE(n, nullptr);
    // The initialiser 5 counts once: the first call leaves 6 and the second 7. A plain number lies
    // in the entry itself, not in heap storage.
    EXPECT_EQ(n->value.f, 7);
    EXPECT_EQ(entry("S", 1), nullptr) << "the visible name is gone after the call";
}

TEST_F(DeclarationTest, TheVisibleStaticIsAReferenceWithTheGlobalsShape) {
    std::strcpy(calls.routine, "Shape");
    calls.depth = 1;
    ASSERT_EQ(run("STATIC T$(2) LENGTH 4, K AS INTEGER = 2.5"), "(no error)");
    const VariableEntry* t = entry("T", 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->level, 1);
    // The type came from the suffix, so VAR_TYPED is absent here, while K below has it from AS.
    EXPECT_EQ(t->type, TYPE_STRING | VAR_REFERENCE);
    EXPECT_EQ(t->max_length, 4);
    EXPECT_EQ(t->bounds[0], 2);
    EXPECT_EQ(run("T$(2) = \"12345\""), "String too long");
    const VariableEntry* k = entry("K", 1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->type, TYPE_INTEGER | VAR_TYPED | VAR_REFERENCE);
    // A reference reaches even a plain number through value.storage, which points at the global's
    // value; reading value.i here would give the pointer's bits. The initialiser 2.5 was rounded
    // to 3.
    EXPECT_EQ(*reinterpret_cast<const int64_t*>(k->value.storage), 3);
    EXPECT_EQ(run("STATIC K AS INTEGER"), "K already declared") << "a second STATIC in the same call";
}

TEST_F(DeclarationTest, AFunctionsSuffixIsNotPartOfItsStaticNames) {
    // The call is named "Name$" but the hidden global is looked up under "NAME": the $ must be
    // dropped and the letters capitalised.
    run_in_call("Name$", {"STATIC N% = 4"});
    const VariableEntry* n = entry(hidden_name("NAME", "N").c_str());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value.i, 4);
}

}  // namespace
