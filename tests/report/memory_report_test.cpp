/*
 * Checks the memory report. compute_figures derives RAM, ROM, per-segment and per-search figures,
 * and claims and ambiguities, from a memory_report's definition, arranged section lists and
 * searches. print_memory_report renders them, and run_memory_report joins file reading to
 * printing. The helpers build sections and searches directly, so most tests skip parsing. fixed0
 * and divide reproduce the printed text of a division by zero at run time, so expectations never
 * rely on a written-out value.
 */
#include "report/memory_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/pct_used.h"
#include "report/amb_file.h"
#include "report/report_printer.h"
#include "test_util.h"

namespace morvek {
namespace {

// Sets the term lists directly, bypassing term parsing, and marks the search valid so that add
// counts for it.
search_def make_search(std::vector<std::string> all,
                       std::vector<std::string> any,
                       std::vector<std::string> none) {
  search_def search;
  search.all_terms = std::move(all);
  search.any_terms = std::move(any);
  search.none_terms = std::move(none);
  search.valid = true;
  return search;
}

// area_index picks the definition entry the section belongs to, and bit_flag 1 makes size a count
// of bits.
map_section section(const char* name, std::uint32_t address, std::uint32_t size,
                    std::int32_t area_index, std::int32_t bit_flag = 0) {
  map_section s;
  s.name = name;
  s.address = address;
  s.size = size;
  s.area_index = area_index;
  s.bit_flag = bit_flag;
  return s;
}

// The report as run_memory_report prints it: Morvek.amb is written first,
// and the report says where and whether.
std::string printed(const memory_report& report, const std::string& map_path) {
  amb_file_outcome amb_file;
  amb_file.path = amb_path_for(map_path);
  if (!report.ambiguities.empty()) {
    amb_file.written = write_amb_file(report.ambiguities, amb_file.path);
  }
  std::ostringstream out;
  print_memory_report(report, amb_file, out);
  return out.str();
}

// The same text the printer gives for a value that only a zero divisor
// produces; computed at run time, as the report does.
std::string fixed0(double value) {
  std::ostringstream out;
  out.precision(0);
  out << std::fixed << value;
  return out.str();
}

double divide(double a, double b) {
  // volatile makes the division happen at run time, not as a constant the compiler folds.
  volatile double divisor = b;
  return a / divisor;
}

// The field is five wide with one decimal. It widens rather than cutting, as 1234.6 shows, and
// 99.95 rounds up to 100.0.
TEST(FormatPctUsed, FieldOfFiveWithOneDecimalNeverCut) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {45.67, "Pct Used:  45.7%"}, {5, "Pct Used:   5.0%"},
      {100, "Pct Used: 100.0%"},   {1234.56, "Pct Used: 1234.6%"},
      {0, "Pct Used:   0.0%"},     {30.126953125, "Pct Used:  30.1%"},
      {99.95, "Pct Used: 100.0%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_pct_used(c.percent), c.text) << c.percent;
  }
}

// Only a backslash counts as a separator, so "out/app.map" yields a bare Morvek.amb with no
// directory.
TEST(AmbPath, BesideTheMapByTheLastBackslashOnly) {
  EXPECT_EQ(amb_path_for("C:\\build\\out\\app.map"),
            "C:\\build\\out\\Morvek.amb");
  EXPECT_EQ(amb_path_for("out/app.map"), "Morvek.amb");
  EXPECT_EQ(amb_path_for("app.map"), "Morvek.amb");
  EXPECT_EQ(amb_path_for("\\app.map"), "\\Morvek.amb");
}

// Two segments, bit sections in RAM, searches with a chain of three
// matches, a duplicate name and an unmatched section.
class FullReport : public ::testing::Test {
 protected:
  // RAM total is 2 × 0x400 = 0x800 and ROM total is 0x1000 + 0x100 = 4352. The bit sections hold 3
  // + 5 = 8 bits. The second .text has area_index 1, so it counts toward segment 1.
  void SetUp() override {
    report.definition.program_list = {{0x0, 0x1000}, {0x8000, 0x100}};
    report.definition.memory_list = {{0x10000, 0x400}, {0x20000, 0x400}};
    report.searches = {
        make_search({"text"}, {}, {}),
        make_search({}, {"text", "data"}, {"debug"}),
        make_search({}, {""}, {}),  // an empty any-term matches every name
    };
    report.memory_sections.insert_by_address(
        section(".bss", 0x10000, 0x100, 0));
    report.memory_sections.insert_by_address(
        section(".bits", 0x10200, 3, 0, 1));
    report.memory_sections.insert_by_address(
        section(".bits2", 0x10300, 5, 0, 1));
    report.program_sections.insert_by_address(section(".text", 0x0, 0x4D2, 0));
    report.program_sections.insert_by_address(
        section(".rodata", 0x800, 0x10, 0));
    report.program_sections.insert_by_address(
        section(".text", 0x8000, 0x20, 1));
    report.program_sections.arrange();
    report.memory_sections.arrange();
    compute_figures(report);
  }
  memory_report report;
};

TEST_F(FullReport, Figures) {
  EXPECT_EQ(report.ram_total, 0x800u);
  EXPECT_EQ(report.ram_bytes, 0x100u);
  EXPECT_EQ(report.ram_bits, 8u);
  // ram_used adds the 8 bits as one byte to the 0x100 bytes, giving 257.
  EXPECT_DOUBLE_EQ(report.ram_used(), 257.0);
  EXPECT_EQ(report.rom_used, 0x4D2u + 0x10 + 0x20);
  ASSERT_EQ(report.segments.size(), 2u);
  EXPECT_EQ(report.segments[0].used, 0x4E2u);
  EXPECT_EQ(report.segments[1].used, 0x20u);
  // Search totals count only claimed bytes. .text (0x4D2) goes to the first search and .rodata to
  // the second, and the catch-all third search claims nothing.
  EXPECT_EQ(report.searches[0].total, 0x4D2u);
  EXPECT_EQ(report.searches[1].total, 0x10u);
  EXPECT_EQ(report.searches[2].total, 0u);
  // .text: claimed by the first search, then matched by the second and
  // third; .rodata: claimed by the second, matched by the third; the second
  // .text is matched by all three and claimed by none.
  ASSERT_EQ(report.ambiguities.size(), 6u);
  // 0x4D2 counts twice for the first .text, 0x10 once for .rodata and 0x20 three times for the
  // unclaimed .text: 2468 + 16 + 96 = 2580.
  EXPECT_EQ(report.ambiguous_bytes, 0x4D2u * 2 + 0x10u + 0x20u * 3);
  EXPECT_EQ(report.ambiguities[0].name, ".text");
  EXPECT_EQ(report.ambiguities[0].search_text, "|text |data !debug ");
  EXPECT_EQ(report.ambiguities[0].other_text, "text ");
  EXPECT_EQ(report.ambiguities[1].search_text, "| ");
  EXPECT_EQ(report.ambiguities[1].other_text, "text ");
  EXPECT_EQ(report.ambiguities[2].name, ".rodata");
  EXPECT_EQ(report.ambiguities[2].other_text, "|text |data !debug ");
  EXPECT_EQ(report.ambiguities[3].search_text, "text ");
  EXPECT_EQ(report.ambiguities[3].other_text, "text ");

  // Each claim and ambiguity knows its search's position; each program
  // section its name's first matching search, also where the name was
  // claimed before (the second .text).
  ASSERT_EQ(report.claims.size(), 2u);
  EXPECT_EQ(report.claims[0].search_index, 0u);
  EXPECT_EQ(report.claims[1].search_index, 1u);
  EXPECT_EQ(report.ambiguities[1].search_index, 2u);
  EXPECT_EQ(report.ambiguities[3].search_index, 0u);
  // Listed in address order: .text at 0, .rodata at 0x800, .text at 0x8000.
  EXPECT_EQ(report.claimed_by, (std::vector<int>{0, 1, 0}));
}

TEST_F(FullReport, PrintedTextAndUnwritableAmbFile) {
  // The last backslash follows "no-such-dir/", so Morvek.amb is placed in a directory that does
  // not exist. Writing it fails and the could-not-write line is printed.
  const std::string map_path = "no-such-dir/\\app.map";
  // Shares divide by ROM used, 1282: 1234/1282 prints as 96%, 1250/1282 as 98% and the ambiguous
  // 2580/1282 as 201%. ROM free is 4352 − 1282 = 3070, and segment 0 uses 1250 of 4096, 30.5%.
  const std::string expected =
      "************************************\n"
      "*       Morvek Memory Report       *\n"
      "*       In [Byte]                  *\n"
      "************************************\n"
      "\n"
      "RAM area: \n"
      "Total:    2048\n"
      "Pct Used:  12.5%\n"
      "Free:     1791\n"
      "Used:     257\n"
      "\n"
      "ROM area: \n"
      "Total:    4352\n"
      "Pct Used:  29.5%\n"
      "Free:     3070\n"
      "Used:     1282\n"
      "\n"
      "\n"
      "  Prg seg0:     Used        1250, Free        2846, Total       4096, "
      "Pct Used:  30.5%\n"
      "  Prg seg1:     Used          32, Free         224, Total        256, "
      "Pct Used:  12.5%\n"
      "\n"
      "Program breakdown:\n"
      "1234 : 96% , Search = text \n"
      "16 : 1% , Search = |text |data !debug \n"
      "0 : 0% , Search = | \n"
      "---------------------------------------\n"
      "1250\tAccounted for in search: 98%\n"
      "\n"
      "Warning: Ambiguous search with 2580 = 201% found and removed from "
      "multiple counting. See ambiguous search result file in "
      "no-such-dir/\\Morvek.amb.\n"
      "Morvek:\tCould not write no-such-dir/\\Morvek.amb.\n"
      "\n";
  EXPECT_EQ(printed(report, map_path), expected);
}

TEST_F(FullReport, KeepsStreamFlagsButLeavesPrecisionZero) {
  std::ostringstream out;
  out.setf(std::ios::left | std::ios::scientific);
  const auto flags = out.flags();
  print_memory_report(report, {"no-such-dir/\\Morvek.amb", false}, out);
  EXPECT_EQ(out.flags(), flags);
  // Precision is not put back, so a caller who prints floats afterwards must set it again.
  EXPECT_EQ(out.precision(), 0);
}

// With no searches the output ends just after the segment lines, so its last characters are that
// line's '%' and the blank line.
TEST(MemoryReport, NoSearchesPrintsNoBreakdown) {
  memory_report report;
  report.definition.program_list = {{0, 0x100}};
  report.program_sections.insert_by_address(section(".text", 0, 0x10, 0));
  report.program_sections.arrange();
  compute_figures(report);
  const std::string text = printed(report, "app.map");
  EXPECT_NE(text.find("  Prg seg0:"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "%\n\n") << text;
  EXPECT_EQ(text.find("Program breakdown:"), std::string::npos);
  EXPECT_EQ(text.find("-----"), std::string::npos);
}

// 0x18 bytes sit in a 0x10 segment. ROM free prints as the signed 16 − 24 = −8, while the
// segment's unsigned free wraps to 2^32 − 8 = 4294967288. 24/16 gives 150.0%.
TEST(MemoryReport, SegmentUsedBeyondItsSizeWrapsWhileRomFreeGoesNegative) {
  memory_report report;
  report.definition.program_list = {{0, 0x10}};
  report.program_sections.insert_by_address(section(".text", 0, 0x18, 0));
  report.program_sections.arrange();
  compute_figures(report);
  const std::string text = printed(report, "app.map");
  EXPECT_NE(text.find("Free:     -8\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Free  4294967288, Total         16, Pct Used: 150.0%"),
            std::string::npos)
      << text;
}

// The Used line prints the exact share of bits at zero decimals, while the percent rounds bits to
// whole bytes. So 4 bits show Used 0 yet take 6.25% of the 16-byte area.
TEST(MemoryReport, BitSectionsRoundForThePercentOnly) {
  const struct {
    std::uint32_t bits_a, bits_b;
    const char* used;
    double percent;
  } cases[] = {
      {3, 5, "Used:     1\n", 100.0 / 16},  // (8 + 4) >> 3 = 1 byte
      {3, 0, "Used:     0\n", 0.0},  // 0.375 prints as 0; (3 + 4) >> 3 = 0
      {4, 0, "Used:     0\n", 100.0 / 16},  // (4 + 4) >> 3 = 1 byte
  };
  for (const auto& c : cases) {
    memory_report report;
    report.definition.memory_list = {{0x100, 16}};
    report.memory_sections.insert_by_address(
        section(".b1", 0x100, c.bits_a, 0, 1));
    if (c.bits_b != 0) {
      report.memory_sections.insert_by_address(
          section(".b2", 0x101, c.bits_b, 0, 1));
    }
    report.definition.program_list = {{0, 0x100}};
    report.memory_sections.arrange();
    compute_figures(report);
    const std::string text = printed(report, "app.map");
    EXPECT_NE(text.find(c.used), std::string::npos) << c.bits_a << " " << text;
    EXPECT_NE(text.find(format_pct_used(c.percent)), std::string::npos)
        << c.bits_a << " " << text;
  }
}

TEST(MemoryReport, ZeroDivisorsPrintAsTheLibraryPrintsThem) {
  // No MEMORY entries and no program section: RAM percent and every share
  // divide by zero.
  memory_report report;
  report.definition.program_list = {{0, 0x100}};
  report.searches = {make_search({"x"}, {}, {})};
  compute_figures(report);
  const std::string text = printed(report, "app.map");
  // How NaN prints depends on the standard library, so the expected text comes from a real 0/0
  // rather than a written-out string.
  EXPECT_NE(text.find(format_pct_used(divide(0, 0)) + "\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("0 : " + fixed0(divide(0, 0)) + "% , Search = x \n"),
            std::string::npos)
      << text;
}

// .bad has area_index 7, beyond the single segment, so it adds nothing to ROM used or to any
// search, and no claim is made for it. claimed_by still records its name's first matching search,
// 1, and -1 for .text, which no search matches.
TEST(MemoryReport, ProgramSectionOutsideTheSegmentsIsSkipped) {
  memory_report report;
  report.definition.program_list = {{0, 0x100}};
  report.program_sections.insert_by_address(section(".text", 0, 0x10, 0));
  report.program_sections.insert_by_address(section(".bad", 0x20, 0x10, 7));
  report.program_sections.arrange();
  report.searches = {make_search({"none"}, {}, {}),
                     make_search({"bad"}, {}, {})};
  compute_figures(report);
  EXPECT_EQ(report.rom_used, 0x10u);
  EXPECT_EQ(report.searches[1].total, 0u);
  EXPECT_TRUE(report.claims.empty());
  EXPECT_EQ(report.claimed_by, (std::vector<int>{-1, 1}));
}

// The failure paths of run_memory_report, with real files.
TEST(RunMemoryReport, FailureMessages) {
  const morvek_test::scoped_file good_def("PROGRAM 0 1000\nMEMORY 2000 1000\n");
  const morvek_test::scoped_file bad_def("// nothing here\n");
  const morvek_test::scoped_file map(
      "  0 .text 00000010 00000000 x\n    CODE\n");
  const std::string missing = good_def.path() + ".missing";
  const struct {
    std::string type, definition, map;
    const char* output;
    bool result;
  } cases[] = {
      {"Orbo", "", map.path(), "Morvek:\tNo map def. file name.\n", false},
      {"Orbo", good_def.path(), "", "Morvek:\tNo map file name.\n", false},
      {"orbo", bad_def.path(), missing,
       "Morvek:\tMap definition file type is not supported.\n", false},
      {"Orbo", bad_def.path(), map.path(),
       "Morvek:\tInvalid memory definition file.\n", false},
      {"Orbo", missing, missing,
       "Morvek:\tInvalid memory definition file.\nMorvek:\tInvalid memory map "
       "file.\n",
       false},
      {"Vexa", good_def.path(), missing, "Morvek:\tInvalid memory map file.\n",
       false},
      {"Zild", good_def.path(), morvek_test::temp_dir(),
       "Morvek:\tInvalid memory map file.\n", false},
      // A map without any section: nothing printed, and still a success.
      {"Quil", good_def.path(), bad_def.path(), "", true},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(run_memory_report(c.map, c.definition, c.type, out), c.result)
        << c.type << " " << c.definition;
    EXPECT_EQ(out.str(), c.output) << c.type << " " << c.definition;
  }
}

}  // namespace
}  // namespace morvek
