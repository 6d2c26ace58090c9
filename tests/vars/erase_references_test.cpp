// ERASE of a variable that others still refer to: a by-reference parameter
// (of a whole variable or of one element) must not go on pointing into the
// storage or the entry that the erased variable gave back.
#include <cstring>
#include <string>

#include "vars/vars_test_support.h"

namespace {

class EraseReferenceTest : public VariableTableTest {
protected:
    void TearDown() override {
        calls.depth = 0;
        VariableTableTest::TearDown();
    }

    // Makes `parameter` a local of level 1 that refers to `argument`, the
    // way a call passes a plain variable by reference.  Returns its entry.
    int bind_by_reference(const std::string& parameter, const std::string& argument) {
        calls.depth = 0;
        void* storage = find(argument, LOOKUP_WHOLE_ARRAY);
        const VariableEntry argument_entry = found();
        calls.depth = 1;
        find(parameter, LOOKUP_DECLARE | LOOKUP_LOCAL | LOOKUP_WHOLE_ARRAY);
        VariableEntry& p = found();
        if ((p.type & TYPE_STRING) && !(p.bounds[0] < 0)) heap_free(p.value.storage);
        // An element is passed as a scalar; only a whole array brings its bounds.
        if (argument.find("()") != std::string::npos) std::memcpy(p.bounds, argument_entry.bounds, sizeof p.bounds);
        p.max_length = argument_entry.max_length;
        p.type |= VAR_REFERENCE;
        p.value.storage = static_cast<uint8_t*>(storage);
        return last_found_entry();
    }

    // Every byte the parameter now reaches, through its own look-up.
    std::pair<uint8_t*, size_t> reach(const std::string& parameter) {
        auto* p = static_cast<uint8_t*>(find(parameter, LOOKUP_WHOLE_ARRAY));
        const VariableEntry& e = found();
        size_t elements = 1;
        for (int k = 0; k < MAX_DIMENSIONS && e.bounds[k] != 0; ++k) elements *= e.bounds[k] + 1;
        return {p, elements * ((e.type & TYPE_STRING) ? e.max_length + 1u : 8u)};
    }
};

struct ReferenceCase {
    const char* label;
    const char* declaration;  // the caller's variable
    const char* argument;     // what is passed
    const char* parameter;
    const char* erase;
    uint8_t type;
    int16_t bound;            // the parameter's first bound afterwards
    uint8_t max_length;
};

class ErasedWhileReferenced : public EraseReferenceTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ErasedWhileReferenced, TheReferenceBecomesAnEmptyVariableOfItsOwn) {
    const ReferenceCase& c = GetParam();
    ASSERT_EQ(run(c.declaration), "(no error)");
    const int parameter = bind_by_reference(c.parameter, c.argument);

    calls.depth = 1;
    ASSERT_EQ(run(c.erase), "(no error)");
    const VariableEntry& p = VariableTable[parameter];
    EXPECT_EQ(p.type, c.type) << "no longer a reference";
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.bounds[0], c.bound);
    if (c.type & TYPE_STRING) {
        EXPECT_EQ(p.max_length, c.max_length);
    }

    // New variables take the freed entry and pages; filling everything the
    // parameter reaches must leave them alone.
    ASSERT_EQ(run("CLEAN = 0: DIM CLEAN.A(1000), CLEAN.S$(3)"), "(no error)");
    auto [bytes, size] = reach(c.parameter);
    for (size_t n = 0; n < size; ++n) EXPECT_EQ(bytes[n], 0) << "empty at byte " << n;
    std::memset(bytes, 0x5A, size);
    calls.depth = 0;
    EXPECT_EQ(*static_cast<double*>(find("CLEAN")), 0.0);
    auto* array = static_cast<double*>(find("CLEAN.A()", LOOKUP_WHOLE_ARRAY));
    for (int n = 0; n <= 1000; ++n) ASSERT_EQ(array[n], 0.0) << "CLEAN.A(" << n << ")";
    auto* strings = static_cast<uint8_t*>(find("CLEAN.S$()", LOOKUP_WHOLE_ARRAY));
    for (int n = 0; n < 4 * 256; ++n) ASSERT_EQ(strings[n], 0) << "CLEAN.S$ byte " << n;

    // The parameter's storage is its own: ending the level gives it back.
    const size_t before = heap_used_bytes();
    calls.depth = 1;
    release_variables(1);
    calls.depth = 0;
    const size_t own = (c.type & TYPE_STRING) || c.bound ? (size + HEAP_PAGE_SIZE - 1) / HEAP_PAGE_SIZE * HEAP_PAGE_SIZE : 0;
    EXPECT_EQ(before - heap_used_bytes(), own);
    release_variables(0);
    EXPECT_EQ(heap_used_bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Erase, ErasedWhileReferenced,
    ::testing::Values(
        ReferenceCase{"string", "DIM S$ LENGTH 20 = \"text\"", "S$", "P$", "ERASE S$", TYPE_STRING, 0, 20},
        ReferenceCase{"number", "N = 3", "N", "P", "ERASE N", TYPE_FLOAT, 0, 0},
        ReferenceCase{"whole array", "DIM A(40) = 9", "A()", "P()", "ERASE A", TYPE_FLOAT, 40, 0},
        ReferenceCase{"integer element", "DIM A%(9) = 4", "A%(0)", "P%", "ERASE A", TYPE_INTEGER, 0, 0},
        ReferenceCase{"string element", "DIM T$(3) LENGTH 5 = (\"a\", \"b\", \"c\", \"d\")", "T$(2)", "P$",
                      "ERASE T", TYPE_STRING, 0, 5}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(EraseReferenceTest, AReferenceLeftWithoutRoomIsGoneRatherThanDangling) {
    // 700 pages for A, 1340 for F, 7 left over: after A is erased there is
    // room for one copy of its shape but not for two.
    ASSERT_EQ(run("DIM A(22399), F$(1339)"), "(no error)");
    ASSERT_EQ(heap_used_bytes(), (2047 - 7) * HEAP_PAGE_SIZE);
    const int first = bind_by_reference("P()", "A()");
    const int second = bind_by_reference("Q()", "A()");

    calls.depth = 1;
    EXPECT_EQ(run("ERASE A"), "Not enough memory");
    EXPECT_EQ(VariableTable[first].type, TYPE_FLOAT) << "the first got storage of its own";
    EXPECT_EQ(VariableTable[second].type, 0) << "the second is a free entry";
    calls.depth = 1;
    EXPECT_EQ(find("Q", LOOKUP_FIND_ONLY), nullptr);
    EXPECT_EQ(find("P(22399)"), VariableTable[first].value.storage + 22399 * 8);
    calls.depth = 0;
    EXPECT_EQ(find("A", LOOKUP_FIND_ONLY), nullptr) << "A itself was erased";
    release_variables(0);
    EXPECT_EQ(heap_used_bytes(), 0u);
}

TEST_F(EraseReferenceTest, OtherReferencesAreLeftAlone) {
    ASSERT_EQ(run("A$ = \"a\": B$ = \"b\""), "(no error)");
    const int to_a = bind_by_reference("P$", "A$");
    const int to_b = bind_by_reference("Q$", "B$");
    calls.depth = 1;
    ASSERT_EQ(run("ERASE A"), "(no error)");
    EXPECT_EQ(VariableTable[to_a].type, TYPE_STRING);
    EXPECT_EQ(VariableTable[to_b].type, TYPE_STRING | VAR_REFERENCE);
    auto* b = static_cast<uint8_t*>(find("Q$"));
    ASSERT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 'b');
}

}  // namespace
