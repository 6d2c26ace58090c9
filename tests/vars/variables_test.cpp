// The variable table without subscripts: naming, typing, visibility of
// locals, capacity, string storage and release, and the reference scanner.
#include <cstring>
#include <vector>

#include "vars/vars_test_support.h"

namespace {

// Checks the table first with short scripts of look-ups that share one set of typing options, then
// with single tests that follow entries through creation, hiding, reuse and release. Look-ups go
// through find, which records the entry, so found() describes the latest one that succeeded. The
// tests set calls.depth by hand to act as a running call, and release_variables with that level
// plays the part of its return. Text is passed untokenised here, so operator and keyword codes are
// spliced in with token().
constexpr uint8_t TYPED_INTEGER = TYPE_INTEGER | VAR_TYPED;
constexpr uint8_t TYPED_FLOAT = TYPE_FLOAT | VAR_TYPED;
constexpr uint8_t TYPED_STRING = TYPE_STRING | VAR_TYPED;

// "V<i>", built without operator+ on a temporary (GCC 12 warns falsely there).
std::string numbered(int i) {
    std::string name = "V";
    name += std::to_string(i);
    return name;
}

// One step of a typing scenario: a reference made with some options, and the
// message it must fail with ("" for success).
struct Step {
    const char* reference;
    unsigned options;
    // Zero leaves the type to the suffix or the default. With VAR_TYPED a suffix that disagrees is
    // an error; a bare type is a mere default that a suffix overrides, so S$ with TYPE_FLOAT is
    // still a string.
    uint8_t explicit_type;
    const char* error;
};

// The steps run in order on one table, so the result of a step depends on the entries made by
// those before it.
struct TypingCase {
    const char* label;
    // Zero means that no default is set, and then a new name needs a suffix or an explicit type.
    uint8_t default_type;
    bool explicit_on;
    std::vector<Step> steps;
};

class TypingRules : public VariableTableTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingRules, EachStepSucceedsOrFailsAsExpected) {
    const TypingCase& c = GetParam();
    // The options are set in the test body because SetUp has already reset the run state by then.
    option.default_type = c.default_type;
    option.must_declare = c.explicit_on;
    for (const Step& step : c.steps) {
        std::string expected = *step.error ? step.error : "(no error)";
        EXPECT_EQ(error_finding(step.reference, step.options, step.explicit_type), expected)
            << c.label << ": " << step.reference;
    }
}

// A plain name stands for the default type, so after A% a plain A fails under a float default. An
// entry declared with VAR_TYPED also matches without a suffix, as B does. With no default, X%
// creates an integer that plain X cannot match, while the typed Y is found. The labels go into
// failure messages only; test names are built from the index, as GoogleTest does not accept spaces
// or signs in them.
INSTANTIATE_TEST_SUITE_P(
    Names, TypingRules,
    ::testing::Values(
        TypingCase{"A and A$ are one name", TYPE_FLOAT, false,
                   {{"A", 0, 0, ""}, {"A$", 0, 0, "A already declared"}}},
        TypingCase{"an integer is not the default float", TYPE_FLOAT, false,
                   {{"A%", 0, 0, ""}, {"A%", 0, 0, ""}, {"A", 0, 0, "A already declared"},
                    {"A!", 0, 0, "A already declared"}}},
        TypingCase{"a suffix matching the default finds the plain name", TYPE_FLOAT, false,
                   {{"A", 0, 0, ""}, {"A!", 0, 0, ""}, {"A%", 0, 0, "A already declared"}}},
        TypingCase{"OPTION DEFAULT INTEGER", TYPE_INTEGER, false,
                   {{"N", 0, 0, ""}, {"N%", 0, 0, ""}, {"N!", 0, 0, "N already declared"}}},
        TypingCase{"OPTION DEFAULT STRING", TYPE_STRING, false, {{"T", 0, 0, ""}, {"T$", 0, 0, ""}}},
        TypingCase{"a typed entry matches without suffix", TYPE_FLOAT, false,
                   {{"B", LOOKUP_DECLARE, TYPED_INTEGER, ""}, {"B", 0, 0, ""}, {"B%", 0, 0, ""},
                    {"B$", 0, 0, "B already declared"}}},
        TypingCase{"a suffix contradicting AS", TYPE_FLOAT, false,
                   {{"N%", LOOKUP_DECLARE, TYPED_FLOAT, "Conflicting variable type"},
                    {"S$", LOOKUP_DECLARE, TYPED_INTEGER, "Conflicting variable type"},
                    {"S$", LOOKUP_DECLARE, TYPED_STRING, ""}}},
        TypingCase{"the statement's default type gives way to a suffix", TYPE_FLOAT, false,
                   {{"S$", LOOKUP_DECLARE, TYPE_FLOAT, ""}, {"S$", 0, 0, ""}}},
        TypingCase{"declaring an existing name", TYPE_FLOAT, false,
                   {{"A", 0, 0, ""}, {"A", LOOKUP_DECLARE, 0, "A already declared"},
                    {"a%", LOOKUP_DECLARE, 0, "A already declared"}}},
        TypingCase{"OPTION DEFAULT NONE", 0, false,
                   {{"X", LOOKUP_DECLARE, 0, "Variable type not specified"},
                    {"X", 0, 0, "Variable type not specified"},
                    {"X%", 0, 0, ""},
                    {"X", 0, 0, "X already declared"},
                    {"Y", LOOKUP_DECLARE, TYPED_FLOAT, ""},
                    {"Y", 0, 0, ""}}},
        TypingCase{"OPTION EXPLICIT", TYPE_FLOAT, true,
                   {{"A", 0, 0, "A is not declared"},
                    {"A", LOOKUP_DECLARE, 0, ""},
                    {"A", 0, 0, ""}}},
        TypingCase{"name rules", TYPE_FLOAT, false,
                   {{"1A", 0, 0, "Variable name"},
                    {"$", 0, 0, "Variable name"},
                    {"_x.y", 0, 0, ""},
                    {"  Q", 0, 0, ""}}},
        TypingCase{"lookups that do not create", TYPE_FLOAT, false,
                   {{"Q", LOOKUP_MUST_EXIST, 0, "Cannot find Q"},
                    {"q", LOOKUP_FIND_ONLY, 0, ""},
                    {"Q", LOOKUP_MUST_EXIST, 0, "Cannot find Q"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(VariableTableTest, ScalarsLiveInTheirEntryAndAreFoundAgainWhateverTheCase) {
    auto* a = static_cast<double*>(find("alpha"));
    int alpha = last_found_entry();
    EXPECT_STREQ(found().name, "ALPHA");
    EXPECT_EQ(found().type, TYPE_FLOAT);
    // A number is stored in the entry itself, so the pointer returned is the address of the value
    // field and a later look-up gives the same one.
    EXPECT_EQ(a, &found().value.f);
    *a = 2.5;
    auto* n = static_cast<int64_t*>(find("Alp%"));
    EXPECT_NE(last_found_entry(), alpha) << "a prefix of the name is another variable";
    EXPECT_EQ(found().type, TYPE_INTEGER);
    EXPECT_EQ(*n, 0);
    EXPECT_EQ(find("ALPHA"), a);
    EXPECT_EQ(last_found_entry(), alpha);
    // The float suffix agrees with the type of the entry, so it leads to the same variable instead
    // of a clash.
    EXPECT_EQ(*static_cast<double*>(find("alpha!")), 2.5);
    EXPECT_EQ(variable_count, 2);
    EXPECT_EQ(heap_used_bytes(), 0u) << "numeric scalars need no heap";
}

TEST_F(VariableTableTest, FindOnlyCreatesNothing) {
    EXPECT_EQ(find("Q", LOOKUP_FIND_ONLY), nullptr);
    EXPECT_EQ(variable_count, 0);
    void* q = find("Q");
    // The second look-up must return the very pointer that the creating one gave.
    EXPECT_EQ(find("Q", LOOKUP_FIND_ONLY), q);
}

TEST_F(VariableTableTest, DeclarationFlagsAreKeptWithTheType) {
    find("PI2", LOOKUP_DECLARE, TYPE_FLOAT | VAR_TYPED | VAR_CONSTANT);
    // The flags share one byte with the type, so code that wants the type alone has to mask them
    // out.
    EXPECT_EQ(found().type, TYPE_FLOAT | VAR_TYPED | VAR_CONSTANT);
    find("K%", LOOKUP_DECLARE, 0);
    // The type comes from the suffix, and that alone does not set VAR_TYPED.
    EXPECT_EQ(found().type, TYPE_INTEGER);
}

TEST_F(VariableTableTest, NamesOfThirtyTwoCharactersAreTheLimit) {
    const std::string name32(32, 'N');
    const std::string other32 = std::string(31, 'N') + "M";
    void* a = find(name32);
    // Compared over exactly 32 bytes, so the check does not rely on a terminator after a name of
    // full length.
    EXPECT_EQ(std::memcmp(found().name, name32.data(), 32), 0);
    EXPECT_NE(find(other32), a) << "the 32nd character tells them apart";
    EXPECT_EQ(find(name32), a);
    EXPECT_EQ(find(name32 + "!"), a) << "the suffix is not part of the name";
    EXPECT_EQ(error_finding(name32 + "N"), "Variable name too long");
    EXPECT_EQ(error_finding(name32 + "N", LOOKUP_DECLARE), "Variable name too long");
    // The two names that were too long made no entries.
    EXPECT_EQ(variable_count, 2);
}

TEST_F(VariableTableTest, ALocalHidesTheGlobalOnlyAtItsOwnLevel) {
    *static_cast<double*>(find("X")) = 1;
    int global = last_found_entry();

    calls.depth = 1;
    EXPECT_EQ(*static_cast<double*>(find("X")), 1) << "a call sees the global";
    // The local gets an entry of its own and the global is left untouched, so its value is there
    // again once the local has gone.
    auto* local = static_cast<double*>(find("X", LOOKUP_LOCAL | LOOKUP_DECLARE));
    EXPECT_NE(last_found_entry(), global);
    EXPECT_EQ(found().level, 1);
    *local = 2;
    EXPECT_EQ(find("X"), local);
    EXPECT_EQ(error_finding("X", LOOKUP_LOCAL | LOOKUP_DECLARE), "X already declared");
    // Without LOOKUP_LOCAL the declaration is checked against the globals, although a plain X
    // would find the local at this depth.
    EXPECT_EQ(error_finding("X", LOOKUP_DECLARE), "X already declared") << "a global of that name exists";

    calls.depth = 2;
    // Only entries of the running level and of level 0 are considered, so the local of level 1 is
    // passed over.
    EXPECT_EQ(*static_cast<double*>(find("X")), 1) << "a deeper call sees the global, not its caller's local";
    calls.depth = 0;
    EXPECT_EQ(*static_cast<double*>(find("X")), 1);

    calls.depth = 1;
    release_variables(1);
    EXPECT_EQ(*static_cast<double*>(find("X")), 1) << "the local is gone, the global kept its value";
    EXPECT_EQ(last_found_entry(), global);
}

TEST_F(VariableTableTest, ALocalOfAnotherLevelIsNeverVisible) {
    calls.depth = 1;
    find("Y", LOOKUP_LOCAL | LOOKUP_DECLARE);
    int local = last_found_entry();
    calls.depth = 2;
    // The local of level 1 cannot be seen from depth 2, so the name counts as new and a global is
    // created.
    find("Y");
    EXPECT_NE(last_found_entry(), local);
    EXPECT_EQ(found().level, 0) << "a plain reference inside a call creates a global";
    calls.depth = 0;
    // Finds the global made at depth 2, not the local in the entry before it.
    find("Y");
    EXPECT_NE(last_found_entry(), local);
}

TEST_F(VariableTableTest, AConstantDeclaredLocallyClashesOnlyAtItsLevel) {
    calls.depth = 1;
    const unsigned local_declare = LOOKUP_LOCAL | LOOKUP_DECLARE;
    const uint8_t constant = TYPE_INTEGER | VAR_TYPED | VAR_CONSTANT;
    EXPECT_EQ(error_finding("N", local_declare, constant), "(no error)");
    EXPECT_EQ(error_finding("N", local_declare, constant), "N already declared");
    calls.depth = 2;
    // The same name may be a constant at each level, since the clash is looked for at the
    // declaring level.
    EXPECT_EQ(error_finding("N", local_declare, constant), "(no error)");
}

TEST_F(VariableTableTest, TheFiveHundredAndFirstVariableDoesNotFit) {
    for (int i = 0; i < MAX_VARIABLES; ++i) ASSERT_EQ(error_finding(numbered(i)), "(no error)") << i;
    EXPECT_EQ(variable_count, MAX_VARIABLES);
    EXPECT_EQ(error_finding("OVER"), "Not enough memory");
    // The failed look-up must not raise the count, or later scans would run past the end of the
    // table.
    EXPECT_EQ(variable_count, MAX_VARIABLES);
    EXPECT_EQ(error_finding("V499"), "(no error)") << "existing variables are still found";
    release_variables(0);
    EXPECT_EQ(variable_count, 0);
    EXPECT_EQ(error_finding("OVER"), "(no error)");
    EXPECT_EQ(last_found_entry(), 0);
}

TEST_F(VariableTableTest, AFreedEntryInsideTheTableIsReusedBeforeItGrows) {
    // Inside a call: locals at both ends of a full table, globals between.
    calls.depth = 1;
    find("FIRST", LOOKUP_LOCAL | LOOKUP_DECLARE);
    // No LOOKUP_LOCAL here, so these are globals though a call is running. They fill the table
    // from entry 1 up to the last but one.
    for (int i = 1; i < MAX_VARIABLES - 1; ++i) find(numbered(i));
    find("LAST", LOOKUP_LOCAL | LOOKUP_DECLARE);
    int last = last_found_entry();
    EXPECT_EQ(variable_count, MAX_VARIABLES);
    release_variables(1);
    EXPECT_EQ(variable_count, MAX_VARIABLES - 1) << "only the last entry shrinks the table";
    // A free entry inside the table is marked by type 0 and an empty name; scans step over it
    // until it is used again.
    EXPECT_EQ(VariableTable[0].type, 0);
    EXPECT_EQ(VariableTable[0].name[0], 0);
    calls.depth = 0;
    find("NEW1");
    // NEW1 fills the hole at the front and NEW2 the place after the shrunken end, which leaves no
    // room for NEW3.
    EXPECT_EQ(last_found_entry(), 0);
    find("NEW2");
    EXPECT_EQ(last_found_entry(), last);
    EXPECT_EQ(error_finding("NEW3"), "Not enough memory");
    EXPECT_EQ(error_finding("V1"), "(no error)") << "the globals survived the call";
}

// A, B, C and D take entries 0 to 3, and the release frees 1 and 2. F then goes into 2, because
// the scan keeps the latest free entry it passes, not the first. The count stays at 4, since D
// still holds the last entry.
TEST_F(VariableTableTest, TheLastFreeEntryPassedIsTaken) {
    find("A");
    calls.depth = 1;
    find("B", LOOKUP_LOCAL | LOOKUP_DECLARE);
    find("C", LOOKUP_LOCAL | LOOKUP_DECLARE);
    find("D");
    release_variables(1);
    EXPECT_EQ(variable_count, 4);
    calls.depth = 0;
    find("F");
    EXPECT_EQ(last_found_entry(), 2);
    EXPECT_EQ(variable_count, 4);
    EXPECT_EQ(find("D", LOOKUP_FIND_ONLY), &VariableTable[3].value);
}

TEST_F(VariableTableTest, AStringScalarOwnsAnEmptyCountedStringOnTheHeap) {
    auto* s = static_cast<uint8_t*>(find("S$"));
    EXPECT_TRUE(s >= Heap && s < Heap + HEAP_SIZE);
    EXPECT_EQ(s[0], 0);
    // For a string the entry holds a pointer and the look-up returns that pointer, not the address
    // of the value field as it does for a number.
    EXPECT_EQ(found().value.storage, s);
    EXPECT_EQ(found().max_length, MAX_STRING_LENGTH);
    // Zero in the first bound tells a scalar from an array.
    EXPECT_EQ(found().bounds[0], 0);
    EXPECT_EQ(find("s$"), s);
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);
}

TEST_F(VariableTableTest, ADeclaredStringMustBeFollowedByASeparator) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The cases share one table, so each uses a new name. The end of the text, a comma, the codes
    // for equals and AS, and a comment quote may follow. LENGTHY is refused because LENGTH has to
    // stand as a whole word.
    const Case cases[] = {
        {"A$", ""},
        {"B$ ", ""},
        {"C$, D$", ""},
        {"E$ " + token(codes.equals) + " \"x\"", ""},
        {"F$ " + token(codes.as) + " STRING", ""},
        {"G$ 'note", ""},
        {"H$ X", "Unexpected text: H"},
        {"I$ LENGTHY", "Unexpected text: I"},
    };
    for (const Case& c : cases) {
        std::string expected = *c.error ? c.error : "(no error)";
        EXPECT_EQ(error_finding(c.text, LOOKUP_DECLARE), expected) << c.text;
    }
    EXPECT_EQ(error_finding("J$ X"), "(no error)") << "only declarations read what follows";
}

TEST_F(VariableTableTest, AFailedAllocationLeavesNoHalfMadeVariable) {
    // Takes so much of the heap that not even the one page of a string is left.
    uint8_t* everything = heap_alloc((HEAP_PAGES - 1) * HEAP_PAGE_SIZE);
    EXPECT_EQ(error_finding("S$"), "Not enough memory");
    // The entry must be given up when the allocation fails, or the name would be found without any
    // storage behind it.
    EXPECT_EQ(find("S$", LOOKUP_FIND_ONLY), nullptr);
    heap_free(everything);
    find("S$");
    EXPECT_EQ(last_found_entry(), 0) << "the slot reserved for the failed variable is reused";
    EXPECT_EQ(variable_count, 1);
}

TEST_F(VariableTableTest, ReleasingALevelFreesOwnedStorageButNotBorrowedStorage) {
    auto* owner = static_cast<uint8_t*>(find("S$"));
    owner[0] = 1;
    owner[1] = 'k';
    calls.depth = 1;
    find("P$", LOOKUP_LOCAL | LOOKUP_DECLARE);
    VariableEntry& parameter = found();
    // Creating P$ gave it a string of its own. That one is freed before the pointer is replaced,
    // as nothing would refer to it afterwards and its page would stay in use.
    heap_free(parameter.value.storage);
    parameter.value.storage = owner;
    parameter.type |= VAR_REFERENCE;
    find("OWN$", LOOKUP_LOCAL | LOOKUP_DECLARE);
    // One page belongs to S$ and one to OWN$; P$ now points at the string of S$ and adds none.
    EXPECT_EQ(heap_used_bytes(), 2 * HEAP_PAGE_SIZE);

    release_variables(1);
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE) << "the local's own string went, the borrowed one stayed";
    EXPECT_EQ(variable_count, 2) << "the freed last entry shrinks the table, the one before it stays";
    calls.depth = 0;
    EXPECT_EQ(find("S$"), owner);
    EXPECT_EQ(owner[0], 1);
    EXPECT_EQ(owner[1], 'k');

    release_variables(0);
    // The owner was not marked as a reference, so this release does free its string.
    EXPECT_EQ(heap_used_bytes(), 0u);
}

TEST_F(VariableTableTest, ReleasingEverythingResetsTheRelatedState) {
    find("A");
    find("S$");
    option.base = 1;
    option.dim_used = true;
    // The temporary string is taken at depth 3, to show that releasing level 0 frees blocks of
    // deeper levels as well.
    calls.depth = 3;
    alloc_temp_string();
    release_variables(0);
    EXPECT_EQ(variable_count, 0);
    EXPECT_EQ(option.base, 0);
    EXPECT_FALSE(option.dim_used);
    EXPECT_FALSE(temp_in_use) << "the blocks of every level go, whatever level is running";
    EXPECT_EQ(heap_used_bytes(), 0u) << "string storage and temporary blocks are all freed";
    EXPECT_EQ(find("A", LOOKUP_FIND_ONLY), nullptr);
}

TEST_F(VariableTableTest, AVariableMayNotTakeTheNameOfASubOrFunction) {
    // Hand-made program lines: the command code, a space and the name in mixed case. The look-up
    // has to ignore case and stop at the end of the name, whether a space or a bracket follows.
    uint8_t sub[] = {codes.cmd_sub, ' ', 'D', 'r', 'a', 'w', ' ', 'X', 0};
    uint8_t function[] = {codes.cmd_function, ' ', 'A', 'r', 'e', 'a', '(', 'r', ')', 0};
    SubFunIndex[0] = sub;
    SubFunIndex[1] = function;
    EXPECT_EQ(error_finding("draw"), "A sub/fun has the same name: DRAW");
    // The suffix takes no part in the comparison, so AREA! clashes with Area.
    EXPECT_EQ(error_finding("AREA!", LOOKUP_DECLARE), "A sub/fun has the same name: AREA");
    // Names are compared whole: DRAWN begins with Draw but is a different name.
    EXPECT_EQ(error_finding("DRAWN"), "(no error)");
    calls.depth = 1;
    // LOOKUP_NO_NAME_CHECK skips the comparison, so a local may carry the name of the function.
    EXPECT_EQ(error_finding("AREA", LOOKUP_LOCAL | LOOKUP_DECLARE | LOOKUP_NO_NAME_CHECK), "(no error)");
    EXPECT_EQ(found().level, 1);
}

TEST_F(VariableTableTest, WholeArrayReferences) {
    calls.depth = 1;
    // The result is null although the entry was made, because no storage is attached yet. A caller
    // has to go by the entry, not by the pointer.
    EXPECT_EQ(find("A()", LOOKUP_LOCAL | LOOKUP_DECLARE | LOOKUP_WHOLE_ARRAY), nullptr);
    // Minus one tells an array whose bounds are still unknown from a scalar, which has zero there.
    EXPECT_EQ(found().bounds[0], -1) << "the bounds come from the argument";
    EXPECT_EQ(found().level, 1);
    EXPECT_EQ(heap_used_bytes(), 0u);
    uint8_t storage[8];
    found().value.storage = storage;
    // Spaces between the brackets are allowed, and the look-up returns the storage that was put in
    // by hand.
    EXPECT_EQ(find("A( )", LOOKUP_WHOLE_ARRAY), storage);

    find("X");
    EXPECT_EQ(error_finding("X()", LOOKUP_WHOLE_ARRAY), "Array dimensions");
    // A whole-array reference without LOOKUP_DECLARE does not create the array, unlike a plain
    // scalar name.
    EXPECT_EQ(error_finding("Z()", LOOKUP_WHOLE_ARRAY), "Z is not declared");
}

TEST_F(VariableTableTest, LocalsBeyondTheDepthALevelCanRecordAreRefused) {
    // Level 255 is the highest accepted. Cut to eight bits, 256 would become 0, which is the level
    // of the globals.
    calls.depth = 256;
    EXPECT_EQ(error_finding("X", LOOKUP_LOCAL | LOOKUP_DECLARE), "Not enough memory");
    EXPECT_EQ(find("X", LOOKUP_FIND_ONLY), nullptr) << "it must not turn into a global";
    calls.depth = 255;
    EXPECT_EQ(error_finding("X", LOOKUP_LOCAL | LOOKUP_DECLARE), "(no error)");
}

// Where a variable reference ends, as offsets into the text.
TEST_F(VariableTableTest, TheReferenceScannerStopsAfterNameSuffixAndBrackets) {
    // This function token contains its own opening bracket, so the scanner has to count it as one.
    // In the case that uses it, the first closing bracket ends the function and the second ends
    // the subscript, at offset 9.
    const std::string left = token(token_code_of("Left$("));
    const std::string n31(31, 'N');
    const std::string n32(32, 'N');
    struct Case {
        std::string text;
        int end;  // -1: fails
        const char* error;
    };
    // A suffix, an opening bracket and the spaces before that bracket count towards the 32
    // characters here, though the look-up itself allows a suffix after a full name. So 31 letters
    // with a bracket pass, and one space between them makes it too long. Brackets inside quotes
    // are ignored, both for closing a subscript and for opening one.
    const Case cases[] = {
        {"A " + token(codes.equals) + " 1", 1, ""},
        {"abc$" + token(codes.equals) + "1", 4, ""},
        {"A%(1)" + token(codes.equals) + "1", 5, ""},
        {"A (1) = 2", 5, ""},
        {"A(B(1),C(2))=3", 12, ""},
        {"A(\")\")=3", 6, ""},
        {"A(" + left + "B$,1))=3", 9, ""},
        {n32 + "=1", 32, ""},
        {n31 + "$=1", 32, ""},
        {n31 + "(1)", 34, ""},
        {n32 + "N=1", -1, "Variable name too long"},
        {n32 + "$=1", -1, "Variable name too long"},
        {n32 + "(1)", -1, "Variable name too long"},
        {n31 + " (1)", -1, "Variable name too long"},
        {"A(1", -1, "Expected closing bracket"},
        {"A(\"(\"", -1, "Expected closing bracket"},
        {"A((1)", -1, "Expected closing bracket"},
    };
    for (const Case& c : cases) {
        uint8_t* t = text(c.text);
        uint8_t* end = nullptr;
        std::string error = error_of([&] { end = skip_variable_reference(t); });
        if (c.end < 0) {
            EXPECT_EQ(error, c.error) << c.text;
        } else {
            EXPECT_EQ(error, "(no error)") << c.text;
            // The end is the first position after the reference, so spaces that follow a plain
            // name are not included: "A " followed by equals ends at 1.
            EXPECT_EQ(end - t, c.end) << c.text;
        }
    }
}

}  // namespace
