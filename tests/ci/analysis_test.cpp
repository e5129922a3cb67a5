/*
 * Tests run_analysis end to end on small temporary files. It checks which sections each map type
 * leaves out and for which drop reason, the one-line message for each unusable input, and the
 * figures and note when a map places no section. Each case writes a memory definition and a map
 * through scoped_file, then compares result.dropped with the expected list in order.
 */
#include "ci/analysis.h"

#include <gtest/gtest.h>

#include "ci/audit.h"
#include "test_util.h"

namespace morvek {
namespace {

using morvek_test::scoped_file;

struct expected_drop {
  const char* name;
  const char* reason;
};

// Each reader tells the audit of every section it read, or made from the
// memory definition, and then left out of both lists.
TEST(RunAnalysis, ListsDroppedSectionsWithTheirReason) {
  const struct {
    const char* type;
    const char* definition;
    // The expected names follow each reader: for the mem32_unlimited type they lack the leading
    // dot of .heap and .debug_line, and for Vexa they keep a trailing blank.
    const char* map;
    // In the first case, .data has size 0, .comment does not fit the type's name list, .rodata
    // carries DEBUGGING, .sdata ends the file without an attribute line, and the EXTERN range is
    // made into extern_memory_1, which no entry holds. In the Vexa case, only the second RESERVED
    // range, at 0x8000 and beyond PROGRAM's 0x1000 bytes, is dropped, as RESERVED1.
    std::vector<expected_drop> dropped;
  } cases[] = {
      {"Orbo",
       "PROGRAM 0 1000\nMEMORY 2DF0000 100\nEXTERN 5000 10\n",
       "  0 .text      00000100  00000000  x\n"
       "             CONTENTS, ALLOC, LOAD, CODE\n"
       "  1 .data      00000000  fedf0000  x\n"
       "             CONTENTS, ALLOC, LOAD, DATA\n"
       "  2 .bss       00000200  fedf0080  x\n"
       "             ALLOC\n"
       "  3 .comment   00000010  00000000  x\n"
       "             CONTENTS, READONLY\n"
       "  4 .rodata    00000010  00000100  x\n"
       "             CONTENTS, READONLY, DEBUGGING\n"
       "  5 .sdata     00000010  fedf0000  x\n",
       {{".data", "zero_size"},
        {".bss", "outside_entries"},
        {".comment", "name_list"},
        {".rodata", "attribute_rule"},
        {".sdata", "no_attribute_line"},
        {"extern_memory_1", "outside_entries"}}},
      {"Orbo_mem32_unlimited",
       "PROGRAM 0 1000\n",
       "  0 .text        00000100  00000000  x\n"
       "             CONTENTS\n"
       "  1 .heap        00000100  00000200  x\n"
       "             ALLOC\n"
       "  2 .debug_line  00000100  00000000  x\n"
       "             CONTENTS, READONLY\n",
       {{"heap", "name_rule"}, {"debug_line", "name_rule"}}},
      {"Quil",
       "PROGRAM 0 1000\n",
       "  0 .text    00000100  00000000  x\n"
       "             CONTENTS\n"
       "  1 .rodata  00000100  00000200  x\n"
       "             CONTENTS\n",
       {{".rodata", "name_list"}}},
      {"Zild",
       "PROGRAM 0 1000\nMEMORY 2DF0000 1000\n",
       "  0 .data        00000100  00000100  x\n"
       "             CONTENTS\n"
       "  1 .data_begin  00000000  fedf0000  x\n"
       "             CONTENTS\n",
       {{".data_begin", "zero_size"}}},
      {"Vexa",
       "PROGRAM 0 1000\nMEMORY F00000 100\nRESERVED 0 10\n"
       "RESERVED 8000 10\n",
       "Memory map of program \"x\"\n"
       "\n"
       "Name                            Start                 Size\n"
       "------------------------------------------------------------\n"
       "code .......................... 000000                000100  CODE\n"
       "empty ......................... 000200                000000  CODE\n"
       "far ........................... 00F0F0                000100  DATA\n",
       {{"empty ", "zero_size"},
        {"far ", "outside_entries"},
        {"RESERVED1", "outside_entries"}}},
  };
  for (const auto& c : cases) {
    const scoped_file definition(c.definition);
    const scoped_file map(c.map);
    analysis result;
    std::string message;
    // The fourth input is the EEPROM project file; an empty path runs without one.
    ASSERT_TRUE(run_analysis({c.type, definition.path(), map.path(), ""},
                             result, message))
        << c.type << ": " << message;
    // Every case keeps at least one section.
    EXPECT_TRUE(result.has_sections) << c.type;
    // Asserting on the count stops the case before indexing past the shorter list.
    ASSERT_EQ(result.dropped.size(), c.dropped.size()) << c.type;
    for (std::size_t i = 0; i < c.dropped.size(); ++i) {
      EXPECT_EQ(result.dropped[i].section.name, c.dropped[i].name)
          << c.type << " " << i;
      EXPECT_STREQ(drop_reason_name(result.dropped[i].reason),
                   c.dropped[i].reason)
          << c.type << " " << i;
    }
  }
}

TEST(RunAnalysis, FailsWithOneLineNamingTheInput) {
  const scoped_file definition("PROGRAM 0 1000\n");
  const scoped_file empty_definition("// nothing\n");
  const scoped_file map("  0 .text 00000100 00000000 x\n  CONTENTS\n");
  // The file holds one key and its value, then ends before the key that the expected message
  // names.
  const scoped_file no_values("line 1\n_KwoEep_nOnceDataSize\n    0x10;\n");
  const std::string missing = morvek_test::temp_dir() + "/no_such_input.txt";
  // Each case breaks one input. The lowercase type is rejected even though the files are fine, and
  // a directory given as the map path reads as an invalid map, not a missing one.
  const struct {
    analysis_inputs inputs;
    std::string message;
  } cases[] = {
      {{"Orbo", missing, map.path(), ""},
       "cannot find the memory definition file '" + missing + "'"},
      {{"Orbo", definition.path(), missing, ""},
       "cannot find the map file '" + missing + "'"},
      {{"Orbo", definition.path(), map.path(), missing},
       "cannot find the EEPROM project file '" + missing + "'"},
      {{"orbo", definition.path(), map.path(), ""},
       "map type 'orbo' is not supported (Vexa, Orbo, Orbo_mem32_unlimited, "
       "Quil, Zild)"},
      {{"Orbo", empty_definition.path(), map.path(), ""},
       "invalid memory definition file '" + empty_definition.path() + "'"},
      {{"Orbo", definition.path(), morvek_test::temp_dir(), ""},
       "invalid map file '" + morvek_test::temp_dir() + "'"},
      {{"Orbo", definition.path(), map.path(), no_values.path()},
       "the EEPROM project file '" + no_values.path() +
           "' ends before its _KwoEep_nTrippleDataFree value"},
  };
  for (const auto& c : cases) {
    analysis result;
    std::string message;
    EXPECT_FALSE(run_analysis(c.inputs, result, message)) << c.message;
    // The message is compared exactly: each failure is one line, with the path in quotes.
    EXPECT_EQ(message, c.message);
  }
}

TEST(RunAnalysis, ComputesTheFiguresWhenNoSectionIsPlaced) {
  // No section is placed: .text at 0x9000 lies beyond PROGRAM's 0x1000 bytes, .data at 0x9100 lies
  // beyond MEMORY's 0x8000 to 0x80FF, and .comment fails the name list.
  const scoped_file definition("PROGRAM 0 1000\nMEMORY 8000 100\n");
  const scoped_file map(
      "  0 .text    00000100  00009000  x\n  CONTENTS\n"
      "  1 .comment 00000010  00000000  x\n  CONTENTS\n"
      "  2 .data    00000100  00009100  x\n  CONTENTS\n");
  analysis result;
  std::string message;
  ASSERT_TRUE(run_analysis({"Orbo", definition.path(), map.path(), ""}, result,
                           message));
  // run_analysis still succeeds; only has_sections is false, and the totals come from the
  // definition alone.
  EXPECT_FALSE(result.has_sections);
  EXPECT_EQ(result.report.rom_total, 0x1000u);
  EXPECT_EQ(result.report.ram_total, 0x100u);
  ASSERT_EQ(result.report.segments.size(), 1u);
  // The reasons, counted, most first.
  EXPECT_EQ(no_section_note(result), "no section placed in '" + map.path() +
                                         "' (2 outside_entries, 1 name_list)");

  const scoped_file no_listing("Memory map of program \"x\"\n");
  // result is reused from the first run, yet the note describes only this map, which has no
  // section line at all.
  ASSERT_TRUE(run_analysis({"Orbo", definition.path(), no_listing.path(), ""},
                           result, message));
  EXPECT_EQ(no_section_note(result),
            "no section placed in '" + no_listing.path() +
                "': no line looked like a section line");
}

}  // namespace
}  // namespace morvek
