/*
 * Checks the three-line report that cmd_memory prints on program memory, the variable table and
 * the heap. Each case puts bytes or entries straight into the interpreter's global storage through
 * ProgramWriter, fill_variables or take_pages, then compares the captured output with the text put
 * together by report. Since that storage is global, the fixture empties it around each test, and
 * the table-driven test does the same between its cases. The last test reaches the command through
 * run_statements instead of calling it directly.
 */
#include <cstring>
#include <functional>
#include <string>

#include "core/keywords.h"
#include "core/program.h"
#include "core/tokens.h"
#include "memory/memory_test_support.h"
#include "statements/statements.h"
#include "vars/vars.h"

namespace {

// Builds a stored program byte by byte, in the layout the loader writes.
struct ProgramWriter {
    size_t end = 0;

    void byte(uint8_t b) { ProgramMemory[end++] = b; }
    void text(const std::string& s) {
        // The cast keeps bytes above 0x7F, such as the \x9F in one case below, as they are even
        // where char is signed.
        for (char c : s) byte(static_cast<uint8_t>(c));
    }
    // number < 0: no number field; label empty: no label field.
    void line(int number, const std::string& label, std::initializer_list<std::string> statements) {
        byte(MARK_LINE_START);
        if (number >= 0) {
            byte(MARK_LINE_NUMBER);
            // High byte first, so 10 is stored as 00 0A. Such a byte can equal the 0 that ends a
            // statement, so a reader must skip both by position.
            byte(static_cast<uint8_t>(number >> 8));
            byte(static_cast<uint8_t>(number & 0xFF));
        }
        if (!label.empty()) {
            byte(MARK_LABEL);
            byte(static_cast<uint8_t>(label.size()));
            text(label);
        }
        for (const std::string& s : statements) {
            text(s);
            byte(0);
        }
        // A line without statements still needs its closing 0, so a blank line takes 2 bytes.
        if (statements.size() == 0) byte(0);
    }
    // A line of exactly `size` bytes: marker, one statement and its 0.
    void line_of_size(size_t size) { line(-1, "", {std::string(size - 2, 'A')}); }
    // Must be called after the last line: bytes left by an earlier, longer program stay in memory
    // beyond this point and would otherwise be read as more lines.
    void finish() {
        byte(0);
        byte(0);
    }
};

// Marks the first in_use entries as taken, mixing types 1 and 4. The count is set separately
// because it is only an upper limit: an entry below it whose type is 0 is free.
void fill_variables(int in_use, int count) {
    for (int i = 0; i < in_use; ++i) VariableTable[i].type = (i % 3 == 0) ? 1 : 4;
    variable_count = count;
}

void take_pages(int pages) { heap_alloc(static_cast<size_t>(pages) * HEAP_PAGE_SIZE); }

// The labels are padded to equal width so that the colons line up, and each line ends in CR LF.
std::string report(const char* program, const char* variables, const char* ram) {
    return std::string("    Program:") + program + "\r\n  Variables:" + variables + "\r\nGeneral RAM:" + ram +
           "\r\n";
}

}  // namespace

class MemoryCommandTest : public CleanHeap {
protected:
    void SetUp() override {
        CleanHeap::SetUp();
        // Zeros at the very start are enough to make the program empty; the rest of program memory
        // keeps its old bytes.
        std::memset(ProgramMemory, 0, 3);
        std::memset(VariableTable, 0, sizeof VariableTable);
        variable_count = 0;
    }
    void TearDown() override {
        std::memset(ProgramMemory, 0, 3);
        std::memset(VariableTable, 0, sizeof VariableTable);
        variable_count = 0;
        CleanHeap::TearDown();
    }
};

TEST_F(MemoryCommandTest, ReportsProgramVariablesAndHeap) {
    struct Case {
        const char* what;
        std::function<void()> fill;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing stored", [] {},
         report("   0K ( 0%) used 512K free (0 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"one line: no plural s",
         [] {
             ProgramWriter w;
             w.line(10, "Start", {"PRINT 1"});
             w.finish();
         },
         report("   0K ( 0%) used 512K free (1 line)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"line numbers holding 0 and 1 bytes, labels, blank lines",
         [] {
             ProgramWriter w;
             w.line(256, "", {});            // number bytes 01 00, then the line's 0
             w.line(1, "", {"A=1"});          // number bytes 00 01
             w.line(-1, "", {});              // blank line
             w.line(-1, "Loop1", {"X=1", " \x9F Y"});
             w.line(513, "L", {});            // number bytes 02 01
             // The filler is 472 bytes. The total of 512 is exactly half a K and prints as 1K,
             // while the free space, 511.5K, is rounded on its own and prints as 512K.
             w.line_of_size(512 - 5 - 8 - 2 - 17 - 8);  // 512 bytes in all
             w.finish();
         },
         report("   1K ( 0%) used 512K free (6 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"511 program bytes round down, the end mark not counted",
         [] {
             ProgramWriter w;
             // One byte short of half a K. Counting the two end bytes as well would give 513 and
             // print 1K.
             w.line_of_size(511);
             w.finish();
         },
         report("   0K ( 0%) used 512K free (1 line)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"half of program memory",
         [] {
             ProgramWriter w;
             // 2048 * 128 = 262144 bytes, exactly 256K.
             for (int i = 0; i < 2048; ++i) w.line_of_size(128);
             w.finish();
         },
         report(" 256K (50%) used 256K free (2048 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"a hundred lines of a hundred bytes",
         [] {
             ProgramWriter w;
             // Marker 1, number field 3, text 95 and closing 0 make 100 bytes. The 10000 bytes are
             // 9.77K, printed as 10K, and 1.9%, printed as 1%.
             for (int i = 0; i < 100; ++i) w.line(i + 1, "", {std::string(95, 'P')});
             w.finish();
         },
         report("  10K ( 1%) used 502K free (100 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "   0K ( 0%) used 512K free")},
        {"freed entries below the count and entries above it are not counted",
         [] {
             fill_variables(10, 10);
             // Three of the ten entries are freed, and entry 10 lies just past the count although
             // its type is set, which leaves 7.
             VariableTable[2].type = 0;
             VariableTable[5].type = 0;
             VariableTable[9].type = 0;
             VariableTable[10].type = 2;
         },
         report("   0K ( 0%) used 512K free (0 lines)", "   0K ( 1%) used  31K free (7 variables)",
                "   0K ( 0%) used 512K free")},
        {"half the variable table", [] { fill_variables(250, 250); },
         report("   0K ( 0%) used 512K free (0 lines)", "  16K (50%) used  15K free (250 variables)",
                "   0K ( 0%) used 512K free")},
        {"a full variable table", [] { fill_variables(MAX_VARIABLES, MAX_VARIABLES); },
         report("   0K ( 0%) used 512K free (0 lines)", "  31K (100%) used   0K free (500 variables)",
                "   0K ( 0%) used 512K free")},
        {"two heap pages", [] { take_pages(2); },
         report("   0K ( 0%) used 512K free (0 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "   1K ( 0%) used 511K free")},
        {"forty heap pages in strings and temporaries",
         [] {
             // Each temporary string takes one page, so 30 + 10 pages are in use. Here 10K of
             // 512K, 1.95%, prints as 2%: the heap percentage goes to the nearest, unlike the
             // program's.
             take_pages(30);
             for (int i = 0; i < 10; ++i) alloc_temp_string();
         },
         report("   0K ( 0%) used 512K free (0 lines)", "   0K ( 0%) used  31K free (0 variables)",
                "  10K ( 2%) used 502K free")},
        {"every heap page", [] { take_pages(HEAP_PAGES - 1); },
         report("   0K ( 0%) used 512K free (0 lines)", "   0K ( 0%) used  31K free (0 variables)",
                " 512K (100%) used   0K free")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture object, so what the previous case stored has to be cleared
        // by hand before the next one fills.
        TearDown();
        SetUp();
        c.fill();
        EXPECT_EQ(stdout_of([] { cmd_memory(); }), c.expected);
    }
}

TEST_F(MemoryCommandTest, TypedCommandIgnoresTheTextAfterIt) {
    prepare_keyword_tables();
    ProgramWriter w;
    w.line(-1, "", {"A"});
    w.finish();
    fill_variables(3, 3);
    take_pages(4);
    // The line is built by hand, already in encoded form. The quote is never closed, so the text
    // would be an error if the command tried to read it as arguments.
    const uint8_t typed[] = {command_code_of("Memory"), ' ', 'a', 'n', 'y', ',', '"', 't', 'e', 'x', 't', 0, 0};
    std::memcpy(TokenBuffer, typed, sizeof typed);
    std::string printed = stdout_of([] { run_statements(TokenBuffer); });
    EXPECT_EQ(printed, report("   0K ( 0%) used 512K free (1 line)", "   0K ( 0%) used  31K free (3 variables)",
                              "   1K ( 0%) used 511K free"));
}
