// Arrays and declared strings: creation with bounds and LENGTH, element
// addressing, and the subscript checks.  Subscripts and lengths are
// expressions, so these run the evaluator too.
#include <cstring>

#include "vars/vars_test_support.h"

namespace {

// Drives array creation and element look-up through the inherited find, which tokenises the text,
// calls locate_variable and remembers the entry it returned. declare and element give byte
// pointers, so tests can compare addresses as offsets from the start of the storage. found() and
// last_found_entry() describe the latest look-up that returned, so they must be read before the
// next one; a look-up that fails leaves them as they were. SetUp turns on tokenising because
// subscripts and LENGTH expressions need their operators as codes.
class ArrayTest : public VariableTableTest {
protected:
    void SetUp() override {
        VariableTableTest::SetUp();
        tokenise_ = true;
    }
    uint8_t* declare(const std::string& s, uint8_t type = 0) {
        return static_cast<uint8_t*>(find(s, LOOKUP_DECLARE, type));
    }
    uint8_t* element(const std::string& s) { return static_cast<uint8_t*>(find(s)); }
};

// The offset is each subscript less the base, times the sizes of the dimensions before it. With
// base 0, M(2,3) has 3 by 4 elements, so its last is 2 + 3 * 3 = 11. With base 1 it has 2 by 3,
// and the last is 1 + 2 * 2 = 5.
TEST_F(ArrayTest, ElementsAreNumberedWithTheFirstSubscriptFastest) {
    struct Case {
        int base;
        const char* reference;
        int element;
    };
    const Case cases[] = {
        {0, "M(0,0)", 0}, {0, "M(1,0)", 1}, {0, "M(2,0)", 2}, {0, "M(0,1)", 3},
        {0, "M(2,3)", 11}, {0, "M(1, 2)", 7}, {1, "M(1,1)", 0}, {1, "M(2,1)", 1},
        {1, "M(1,2)", 2},  {1, "M(2,3)", 5},
    };
    for (const Case& c : cases) {
        release_variables(0);
        // Set after the release, because release_variables(0) puts the base back to 0.
        option.base = c.base;
        uint8_t* storage = declare("M(2,3)");
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(element(c.reference), storage + 8 * c.element) << "base " << c.base << " " << c.reference;
    }
}

TEST_F(ArrayTest, ThreeDimensionsAndStringElementsUseTheirElementSize) {
    uint8_t* cube = declare("C%(1,2,3)");
    EXPECT_EQ(found().type, TYPE_INTEGER);
    // Base 0 makes this 2 by 3 by 4 elements, so the last one is 1 + 4 + 18 = 23, at byte 184.
    EXPECT_EQ(element("C%(1,2,3)"), cube + 8 * (1 + 2 * 2 + 3 * 2 * 3));
    uint8_t* names = declare("S$(3) LENGTH 20");
    EXPECT_EQ(found().max_length, 20);
    EXPECT_EQ(element("S$(0)"), names);
    // A string element takes its maximum length plus one byte for the count, here 21, so element 3
    // starts at byte 63.
    EXPECT_EQ(element("S$(3)"), names + 3 * 21);
}

TEST_F(ArrayTest, CreationStoresTheBoundsAndZeroFilledStorage) {
    uint8_t* a = declare("A(10)");
    EXPECT_EQ(found().bounds[0], 10);
    // A zero bound marks a dimension that is not used; a scalar has zero in bounds[0] as well.
    EXPECT_EQ(found().bounds[1], 0);
    EXPECT_EQ(found().value.storage, a);
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE) << "11 elements of 8 bytes";
    for (int i = 0; i < 88; ++i) ASSERT_EQ(a[i], 0) << i;
    EXPECT_TRUE(option.dim_used);

    uint8_t* big = declare("B%(99,1)");
    EXPECT_EQ(found().bounds[0], 99);
    EXPECT_EQ(found().bounds[1], 1);
    // Storage is handed out in whole pages: 1600 bytes round up to seven, on top of the page that
    // A still holds.
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE + 7 * HEAP_PAGE_SIZE) << "200 elements take 1600 bytes";
    EXPECT_EQ(element("B%(99,1)"), big + 8 * 199);
}

TEST_F(ArrayTest, ADeclaredScalarDoesNotCountAsAnArray) {
    declare("X");
    declare("S$ LENGTH 5");
    EXPECT_FALSE(option.dim_used);
}

// A subscript below the base gives "Dimensions", one above its bound "Index out of bounds", and a
// wrong number of subscripts or a string "Array dimensions". A declared bound must be greater than
// the base, so A(1) fails with base 1 while A(2) works.
TEST_F(ArrayTest, SubscriptAndBoundRules) {
    struct Case {
        int base;
        const char* declaration;  // made first, "" for none
        const char* reference;
        unsigned options;
        const char* error;
    };
    // Subscripts are rounded, not cut: 2.6 becomes 3 and passes the bound of 2. The limits are a
    // bound of 32767 and seven dimensions. Seven bounds of 32767 ask for 2 to the power 105
    // elements, a product that wraps to zero in 64 bits, so the size has to be checked while it is
    // being multiplied.
    const Case cases[] = {
        {0, "A(10)", "A(10)", 0, ""},
        {0, "A(10)", "A(11)", 0, "Index out of bounds"},
        {0, "A(10)", "A(-1)", 0, "Dimensions"},
        {1, "A(10)", "A(0)", 0, "Dimensions"},
        {0, "M(2,3)", "M(3,0)", 0, "Index out of bounds"},
        {0, "M(2,3)", "M(0,4)", 0, "Index out of bounds"},
        {0, "M(2,3)", "M(1)", 0, "Array dimensions"},
        {0, "M(2,3)", "M(1,1,1)", 0, "Array dimensions"},
        {0, "M(2,3)", "M", 0, "Array dimensions"},
        {0, "M(2,3)", "M(\"x\",1)", 0, "Array dimensions"},
        {0, "M(2,3)", "M(1,)", 0, "Dimensions"},
        {0, "M(2,3)", "M()", 0, "Dimensions"},
        {0, "M(2,3)", "M(1.4, 2.6)", 0, ""},
        {0, "M(2,3)", "M(2.6, 0)", 0, "Index out of bounds"},
        {0, "M(2,3)", "M(1E10, 0)", 0, "Number too large"},
        {0, "M(2,3)", "M(9999999999, 0)", 0, "Index out of bounds"},
        {0, "M(2,3)", "M(2,3)", LOOKUP_DECLARE, "M already declared"},
        {0, "X", "X(1)", 0, "Array dimensions"},
        {0, "", "X(1)", 0, "X is not declared"},
        {0, "", "X$(1, 2)", 0, "X is not declared"},
        {0, "", "A(0)", LOOKUP_DECLARE, "Dimensions"},
        {1, "", "A(1)", LOOKUP_DECLARE, "Dimensions"},
        {1, "", "A(2)", LOOKUP_DECLARE, ""},
        {0, "", "A(32767)", LOOKUP_DECLARE, ""},
        {0, "", "A(32768)", LOOKUP_DECLARE, "Dimensions"},
        {0, "", "A()", LOOKUP_DECLARE, "Dimensions"},
        {0, "", "A(1,1,1,1,1,1,1)", LOOKUP_DECLARE, ""},
        {0, "", "A(1,1,1,1,1,1,1,1)", LOOKUP_DECLARE, "Dimensions"},
        {0, "", "A(\"x\")", LOOKUP_DECLARE, "Dimensions"},
        {0, "", "A(1000,1000)", LOOKUP_DECLARE, "Not enough memory"},
        {0, "", "A(32767,32767,32767,32767,32767,32767,32767)", LOOKUP_DECLARE, "Not enough memory"},
    };
    for (const Case& c : cases) {
        // The table is emptied before the heap is set up again, since releasing variables gives
        // their storage back to the heap.
        release_variables(0);
        heap_init();
        option.base = c.base;
        if (*c.declaration) {
            ASSERT_EQ(error_finding(c.declaration, LOOKUP_DECLARE), "(no error)") << c.declaration;
        }
        std::string expected = *c.error ? c.error : "(no error)";
        EXPECT_EQ(error_finding(c.reference, c.options), expected)
            << "base " << c.base << ", " << c.declaration << " then " << c.reference;
    }
}

TEST_F(ArrayTest, AFailedArrayLeavesNoEntry) {
    EXPECT_EQ(error_finding("A(1000,1000)", LOOKUP_DECLARE), "Not enough memory");
    EXPECT_EQ(find("A", LOOKUP_FIND_ONLY), nullptr);
    EXPECT_FALSE(option.dim_used);
    EXPECT_EQ(error_finding("A(10)", LOOKUP_DECLARE), "(no error)");
    // Entry 0 and a count of 1 show that the failed declaration used up no slot.
    EXPECT_EQ(last_found_entry(), 0);
    EXPECT_EQ(variable_count, 1);
}

TEST_F(ArrayTest, SubscriptsMayNameOtherVariables) {
    uint8_t* a = declare("A(10)");
    *static_cast<int64_t*>(find("I%")) = 3;
    // I% is 3, so this is A(4), 32 bytes into the array.
    EXPECT_EQ(element("A(I% + 1)"), a + 8 * 4);
    EXPECT_EQ(last_found_entry(), 0) << "the array, not the subscript's variable, is reported";
    // The subscript creates J while the look-up of B is under way.
    uint8_t* b = declare("B(J + 2)");
    // J is created with the value zero, so the bound is 0 + 2. Creating it must not disturb the
    // name, bounds or storage of B, which is still being declared.
    EXPECT_EQ(found().bounds[0], 2);
    EXPECT_STREQ(found().name, "B");
    EXPECT_EQ(found().value.storage, b);
    EXPECT_NE(find("J", LOOKUP_FIND_ONLY), nullptr);
    // A(0) holds zero, so the outer reference is A(0) too; the same array is looked up again
    // inside its own subscript.
    EXPECT_EQ(element("A(A(0))"), a);
}

TEST_F(ArrayTest, LengthLimitsADeclaredString) {
    struct Case {
        std::string declaration;
        int max_length;  // 0: fails
        const char* error;
    };
    const Case cases[] = {
        {"S$ LENGTH 10", 10, ""},
        {"S$ length 1", 1, ""},
        {"S$ LENGTH 255", 255, ""},
        {"S$ LENGTH 2*5+1", 11, ""},
        {"S$", 255, ""},
        {"S$ LENGTH 0", 0, "0 is invalid (valid is 1 to 255)"},
        {"S$ LENGTH 256", 0, "256 is invalid (valid is 1 to 255)"},
        {"S$ LENGTH \"x\"", 0, "Expected a number"},
    };
    for (const Case& c : cases) {
        release_variables(0);
        heap_init();
        uint8_t* s = nullptr;
        // s is assigned only if the declaration returns; after a failure it stays null, and the
        // branch below does not read it.
        std::string error = error_of([&] { s = declare(c.declaration); });
        if (c.max_length == 0) {
            EXPECT_EQ(error, c.error) << c.declaration;
            EXPECT_EQ(find("S$", LOOKUP_FIND_ONLY), nullptr) << c.declaration;
            continue;
        }
        EXPECT_EQ(error, "(no error)") << c.declaration;
        EXPECT_EQ(found().max_length, c.max_length) << c.declaration;
        EXPECT_EQ(s[0], 0);
        // Even LENGTH 255, which needs 256 bytes with the count byte, fits in one page.
        EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);
    }
}

TEST_F(ArrayTest, LengthAppliesOnlyWhenDeclaring) {
    // Without LOOKUP_DECLARE the look-up stops at the name, so the string gets the full default
    // length.
    find("T$ LENGTH 10");
    EXPECT_EQ(found().max_length, MAX_STRING_LENGTH);
    // For a number the words after the name are not read even in a declaration, so LENGTH is no
    // error here.
    find("N LENGTH 10", LOOKUP_DECLARE);
    EXPECT_EQ(found().type, TYPE_FLOAT);
}

TEST_F(ArrayTest, TheLengthExpressionMayCreateVariables) {
    declare("A");
    calls.depth = 1;
    find("L", LOOKUP_LOCAL | LOOKUP_DECLARE);
    // Without LOOKUP_LOCAL this is a global even at depth 1. It stays in entry 2 when L goes,
    // which keeps entry 1 as a hole instead of letting the table shrink.
    declare("B");
    release_variables(1);  // leaves entry 1 free
    calls.depth = 0;
    // K is created as zero while the length is worked out, giving 0 + 5. The slot for S must
    // therefore be chosen after the expression has run, or both would land in entry 1.
    declare("S$ LENGTH K + 5");
    EXPECT_STREQ(found().name, "S");
    EXPECT_EQ(found().max_length, 5);
    int s = last_found_entry();
    EXPECT_EQ(s, 3) << "K took the free entry first, so S went to the end";
    ASSERT_NE(find("K", LOOKUP_FIND_ONLY), nullptr) << "S must not overwrite K";
    EXPECT_EQ(last_found_entry(), 1);
    EXPECT_EQ(error_finding("S$ LENGTH S + 5", LOOKUP_DECLARE), "S already declared");
}

TEST_F(ArrayTest, AStringWithLengthAndInitialValueSyntax) {
    EXPECT_EQ(error_finding("S$(2) LENGTH 4", LOOKUP_DECLARE), "(no error)");
    EXPECT_EQ(found().bounds[0], 2);
    EXPECT_EQ(found().max_length, 4);
    // The look-up accepts an equals sign after the brackets and leaves the initial values unread.
    EXPECT_EQ(error_finding("T$(2) = (\"a\",\"b\",\"c\")", LOOKUP_DECLARE), "(no error)");
    EXPECT_EQ(error_finding("U$(2) junk", LOOKUP_DECLARE), "Unexpected text: U");
}

TEST_F(ArrayTest, LocalArraysGoWithTheirLevel) {
    declare("G(5)");
    calls.depth = 1;
    uint8_t* local = static_cast<uint8_t*>(find("G(5)", LOOKUP_LOCAL | LOOKUP_DECLARE));
    EXPECT_EQ(found().level, 1);
    // A plain reference finds the local because its level equals the running depth.
    EXPECT_EQ(element("G(5)"), local + 40);
    EXPECT_EQ(heap_used_bytes(), 2 * HEAP_PAGE_SIZE);
    release_variables(1);
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE);
    EXPECT_NE(element("G(5)"), local + 40) << "the global array is seen again";
}

TEST_F(ArrayTest, AnArrayParameterTakesItsArgumentsBounds) {
    uint8_t* m = declare("M(2,3)");
    int array = last_found_entry();
    calls.depth = 1;
    // A whole-array declaration makes an entry without storage. The lines below fill in by hand
    // the bounds and the pointer of the array it stands for.
    find("P()", LOOKUP_LOCAL | LOOKUP_DECLARE | LOOKUP_WHOLE_ARRAY);
    VariableEntry& p = found();
    std::memcpy(p.bounds, VariableTable[array].bounds, sizeof p.bounds);
    p.value.storage = m;
    // The flag tells the release that the storage belongs to another entry. Without it, releasing
    // level 1 would free the page that M still uses.
    p.type |= VAR_REFERENCE;
    // With the copied bounds the first dimension has three elements, so P(0,1) is element 3, at
    // byte 24.
    EXPECT_EQ(element("P(0,1)"), m + 24);
    EXPECT_EQ(find("P()", LOOKUP_WHOLE_ARRAY), m);
    release_variables(1);
    calls.depth = 0;
    EXPECT_EQ(heap_used_bytes(), HEAP_PAGE_SIZE) << "the parameter borrowed the storage";
    EXPECT_EQ(element("M(2,3)"), m + 88);
}

// An element of the stored program remembers where it led, in a table by
// position; a subscript that reads another element may take the outer one's
// place there.  The outer element must still be read from its own array.
// The two positions are placed where they share a slot, for each table size
// the store might have (positions an odd number of bytes apart share one
// where they straddle a multiple of the size squared).
TEST_F(ArrayTest, AnElementInASubscriptSharingTheOuterOnesSlotLeavesItAlone) {
    declare("A(5)");
    declare("B(3, 3)");
    for (int k = 0; k <= 5; ++k) {
        const double value = 10.0 * k;
        // A(k) holds ten times k and B(1, 1) holds 3, so A(B(1, 1)) must read 30. Any other value
        // means the read went to a wrong place.
        std::memcpy(element("A(" + std::to_string(k) + ")"), &value, sizeof value);
    }
    const double three = 3;
    std::memcpy(element("B(1, 1)"), &three, sizeof three);
    std::string reference = reinterpret_cast<const char*>(text("A(B(1, 1))"));
    // The extra space moves B to an odd distance from A, which the search for a shared slot
    // depends on.
    if (reference.find('B') % 2 == 0) reference = reinterpret_cast<const char*>(text("A( B(1, 1))"));
    const size_t inner = reference.find('B');
    ASSERT_EQ(inner % 2, 1u);
    for (unsigned slots = 64; slots <= 512; slots *= 2) {
        size_t at = 0;
        // Tries start positions until A and B fall into the same slot. The margin of 64 bytes
        // keeps the copied reference inside program memory.
        while (at + 64 < PROGRAM_MEMORY_SIZE &&
               position_slot(ProgramMemory + at, slots) != position_slot(ProgramMemory + at + inner, slots))
            ++at;
        ASSERT_LT(at + 64, PROGRAM_MEMORY_SIZE) << slots << " slots";
        uint8_t* stored = ProgramMemory + at;
        std::memcpy(stored, reference.c_str(), reference.size() + 1);
        ++program_generation;  // what the program store does on every change
        // The first run fills the slot and the later ones may find it filled, so both paths are
        // checked.
        for (int run = 0; run < 3; ++run) {
            Value v{};
            std::string error = error_of([&] { read_variable(stored, &v); });
            EXPECT_EQ(error, "(no error)") << slots << " slots, run " << run;
            EXPECT_EQ(v.f, 30.0) << slots << " slots, run " << run;
        }
        // Wipes the text and moves the generation on, so nothing remembered for this table size
        // can serve the next one.
        std::memset(stored, 0, reference.size() + 1);
        ++program_generation;
    }
}

}  // namespace
