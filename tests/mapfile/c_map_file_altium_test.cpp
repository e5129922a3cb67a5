#include "mapfile/c_map_file_altium.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "listing_fixture.h"
#include "test_util.h"

namespace morvek {
namespace {

// A table line: `head`, dots up to column 30, a blank, `start` from column
// 32, blanks up to column 54, `size`, then `tail`.
std::string table_line(const std::string& head, const std::string& start,
                       const std::string& size, const std::string& tail = "") {
  std::string line = head;
  // Padding to length 31 leaves the blank at index 31 and the start field at index 32. For
  // example, "CODE " gets 26 dots. A head of 31 characters or more gets no dots, which shifts the
  // start field right.
  if (line.size() < 31) line.append(31 - line.size(), '.');
  line += ' ';
  line += start;
  // The size field starts at index 54 only when head and start fit before it. An empty start and
  // size leave exactly 54 characters.
  if (line.size() < 54) line.append(54 - line.size(), ' ');
  return line + size + tail;
}

const std::string kTitle = "Memory map of program \"vexa_app\"\n";
const std::string kHeader =
    "\nName                            Start                 Size\n"
    "-------------------------------------------------------------\n";

// Two program segments and one RAM area.
c_memory_def vexa_definition() {
  c_memory_def definition;
  // Segment 0 spans 0x0 to 0x10000 and segment 1 spans 0x10000 to 0x18000. The RAM area spans
  // 0xF00000 to 0xF01000.
  definition.program_list = {{0x000000, 0x10000}, {0x010000, 0x8000}};
  definition.memory_list = {{0xF00000, 0x1000}};
  return definition;
}

struct parsed {
  bool result = false;
  std::vector<map_section> program;
  std::vector<map_section> memory;
};

parsed parse_map(const std::string& content,
                 const c_memory_def& definition = vexa_definition()) {
  morvek_test::scoped_file file(content, ".map");
  c_map_file_altium reader(file.path());
  EXPECT_TRUE(reader.opened());
  section_list program_sections;
  section_list memory_sections;
  parsed out;
  out.result = reader.parse(&definition, &program_sections, &memory_sections);
  // Copying into vectors gives index access to the placed sections in address order.
  out.program.assign(program_sections.begin(), program_sections.end());
  out.memory.assign(memory_sections.begin(), memory_sections.end());
  return out;
}

// One table line after the title and the three header lines.
parsed parse_line(const std::string& line) {
  return parse_map(kTitle + kHeader + line + "\n");
}

std::vector<std::string> names(const std::vector<map_section>& sections) {
  std::vector<std::string> result;
  for (const map_section& s : sections) result.push_back(s.name);
  return result;
}

using name_list = std::vector<std::string>;

TEST(AltiumReader, SectionLineFields) {
  // A name without a dot keeps its trailing blank. A dotted name is cut at its first dot, except
  // where "Reg." begins the line. The start field is read from six characters ("0012345" gives
  // 0x1234, all blanks give 0). The size runs to the line end. Only "BIT  BIT" with two blanks
  // sets bit_flag.
  const struct {
    const char* what;
    std::string line;
    bool in_program;  // else in memory_sections
    const char* name;
    std::uint32_t address, size;
    std::int32_t bit_flag;
  } cases[] = {
      {"name with its blank, fixed columns",
       table_line("CODE ", "00F000", "000100"), true, "CODE ", 0xF000, 0x100,
       0},
      {"dotted name cut at its first dot",
       table_line("main.code ", "000100", "001200", "  CODE  ROM"), true,
       "main", 0x100, 0x1200, 0},
      {"leading blanks kept", table_line("  init ", "000200", "000010"), true,
       "  init ", 0x200, 0x10, 0},
      {"start field with leading blanks", table_line("a ", "  1A2B", "000001"),
       true, "a ", 0x1A2B, 1, 0},
      {"start field of blanks", table_line("a ", "      ", "000001"), true,
       "a ", 0, 1, 0},
      {"7-digit start read from its first six digits",
       table_line("a ", "0012345", "000001"), true, "a ", 0x1234, 1, 0},
      {"size field cut short by the line end", table_line("a ", "000000", "12"),
       true, "a ", 0, 0x12, 0},
      {"\"Reg.\" anywhere: the name runs to a dot from column 4",
       table_line("a.b Reg.c ", "000300", "000004"), true, "a.b Reg", 0x300, 4,
       0},
      {"line that begins with \"Reg.\" keeps it",
       table_line("Reg.bank0 ", "F00000", "000008", "  DATA  RAM"), false,
       "Reg.bank0 ", 0xF00000, 8, 0},
      {"\"Reg.\" directly followed by the dots",
       table_line("Reg.", "F00010", "000008"), false, "Reg.", 0xF00010, 8, 0},
      {"\"BIT  BIT\" makes a bit section",
       table_line("flags.bit ", "F00800", "000013", "  BIT  BIT"), false,
       "flags", 0xF00800, 0x13, 1},
      {"\"BIT BIT\" with one blank does not",
       table_line("flags.bit ", "F00800", "000013", "  BIT BIT"), false,
       "flags", 0xF00800, 0x13, 0},
  };
  for (const auto& c : cases) {
    const parsed p = parse_line(c.line);
    EXPECT_TRUE(p.result) << c.what;
    // The expected list follows from the address: 0xF00000 and up falls in the RAM area, the rest
    // in a program segment.
    const std::vector<map_section>& list = c.in_program ? p.program : p.memory;
    const std::vector<map_section>& other = c.in_program ? p.memory : p.program;
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_TRUE(other.empty()) << c.what;
    EXPECT_EQ(list[0].name, c.name) << c.what;
    EXPECT_EQ(list[0].address, c.address) << c.what;
    EXPECT_EQ(list[0].size, c.size) << c.what;
    EXPECT_EQ(list[0].bit_flag, c.bit_flag) << c.what;
  }
}

TEST(AltiumReader, LinesThatGiveNoSection) {
  std::string two_dots = table_line("CODE ", "00F000", "000100");
  for (char& ch : two_dots) {
    if (ch == '.') ch = ' ';
  }
  // After the dots are blanked, the only dots left are at indices 5 and 6, right after "CODE ".
  two_dots[5] = two_dots[6] = '.';
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"two dots only", two_dots},
      {"empty name: the line begins with a dot",
       table_line("", "000100", "000100")},
      {"size 0", table_line("empty ", "000100", "000000")},
      {"past the end of every entry", table_line("big ", "00FFF0", "000020")},
      {"in no entry", table_line("ext ", "100000", "000200")},
      {"shorter than 32 characters: no start, no size", "CODE ........"},
      {"exactly 32 characters", table_line("CODE ", "", "").substr(0, 32)},
      {"exactly 54 characters: empty size field",
       table_line("CODE ", "000100", "")},
      {"shorter than 54 characters",
       table_line("CODE ", "000100", "").substr(0, 40)},
  };
  for (const auto& c : cases) {
    const parsed p = parse_line(c.line);
    // With no reserved ranges, a table that places nothing makes parse return false.
    EXPECT_FALSE(p.result) << c.what;
    EXPECT_TRUE(p.program.empty()) << c.what;
    EXPECT_TRUE(p.memory.empty()) << c.what;
  }
}

TEST(AltiumReader, PlacesByProgramThenMemoryAndSortsByAddress) {
  // Program segments overlap a RAM area: the program segment wins.
  c_memory_def definition = vexa_definition();
  // This RAM area at 0 overlaps segment 0, so an early section could go to either list. The
  // expectation below puts it in program.
  definition.memory_list.push_back({0x000000, 0x1000});
  const parsed p =
      parse_map(kTitle + kHeader + table_line("late ", "010000", "000100") +
                    "\n" + table_line("ram ", "F00100", "000010") + "\n" +
                    table_line("early ", "000000", "000100") + "\n" +
                    table_line("same ", "010000", "000010") + "\n",
                definition);
  EXPECT_TRUE(p.result);
  // "same " and "late " share address 0x10000, and the expected order puts "same " first although
  // it comes later in the file. area_index gives the segment: "early " is in 0, "late " in 1.
  EXPECT_EQ(names(p.program), (name_list{"early ", "same ", "late "}));
  EXPECT_EQ(p.program[0].area_index, 0);
  EXPECT_EQ(p.program[2].area_index, 1);
  EXPECT_EQ(names(p.memory), (name_list{"ram "}));
  EXPECT_EQ(p.memory[0].area_index, 0);
}

TEST(AltiumReader, TableStartsOnLineFiveAndEndsAtTheSymbols) {
  const std::string a = table_line("a ", "000100", "000010") + "\n";
  const std::string b = table_line("b ", "000200", "000010") + "\n";
  const std::string c = table_line("c ", "000300", "000010") + "\n";
  const struct {
    const char* what;
    std::string content;
    name_list program;
  } cases[] = {
      {"lines 2 to 4 are skipped even as section lines",
       kTitle + a + b + "Number of symbols: 3\n" + c,
       {"c "}},
      {"empty lines count as lines", kTitle + "\n\n\n" + a, {"a "}},
      {"empty lines inside the table are passed over",
       kTitle + kHeader + a + "\n\n" + b,
       {"a ", "b "}},
      {"the symbol table is not read",
       kTitle + kHeader + a + "\nNumber of symbols: 2\n" + b + c,
       {"a "}},
      {"the \"Number of symbols\" line itself is not read",
       kTitle + kHeader + a +
           table_line("Number of symbols ", "000200", "000010") + "\n" + c,
       {"a "}},
      {"a last line without a line end is read",
       kTitle + kHeader + a + b.substr(0, b.size() - 1),
       {"a ", "b "}},
      {"title anywhere on line 1", "  Memory map\n" + kHeader + a, {"a "}},
  };
  for (const auto& k : cases) {
    // Every content is run with LF and with CRLF endings and must give the same names. The CR must
    // not end up in a field or stop a line from matching.
    for (const bool crlf : {false, true}) {
      std::string content;
      // Inserts a CR before each LF.
      for (const char ch : k.content) {
        if (crlf && ch == '\n') content += '\r';
        content += ch;
      }
      const parsed p = parse_map(content);
      EXPECT_TRUE(p.result) << k.what << (crlf ? " (CRLF)" : "");
      EXPECT_EQ(names(p.program), k.program)
          << k.what << (crlf ? " (CRLF)" : "");
    }
  }
}

TEST(AltiumReader, NoTitleOnLineOneReadsNothing) {
  const std::string a = table_line("a ", "000100", "000010") + "\n";
  c_memory_def definition = vexa_definition();
  // A reserved range that fits segment 0 would make parse succeed on its own. Because it is
  // present here, the false results show that without a title not even reserved ranges are added.
  definition.reserved_list = {{0x000000, 0x100}};
  for (const std::string& content :
       {"\n" + kTitle + kHeader + a, "Memory Map\n" + kHeader + a,
        std::string(511, ' ') + "Memory map\n" + kHeader + a, std::string()}) {
    const parsed p = parse_map(content, definition);
    EXPECT_FALSE(p.result) << content;
    EXPECT_TRUE(p.program.empty()) << content;
    EXPECT_TRUE(p.memory.empty()) << content;
  }
}

TEST(AltiumReader, OverLongLinesAreCutAndReadingGoesOn) {
  // Whatever follows character 511 is neither part of the line nor a line
  // of its own: the section on line 4 stays a header line, "BIT  BIT" and
  // "Number of symbols" are not seen, and the next line is read.
  const std::string long_title = "Memory map" + std::string(600, ' ') + "x\n";
  // The table line is 60 characters. With 460 blanks added, "BIT  BIT Number of symbols" starts at
  // index 520, beyond what is kept of the line.
  const std::string long_line = table_line("long ", "F00000", "000010") +
                                std::string(460, ' ') +
                                "BIT  BIT Number of symbols";
  ASSERT_GT(long_line.size(), 512u);
  const parsed p = parse_map(
      long_title + "line 2\nline 3\n" +
      table_line("line4 ", "000100", "000010") + "\n" + long_line + "\n" +
      table_line("next ", "F00100", "000010", "  BIT  BIT") + "\n");
  EXPECT_TRUE(p.result);
  EXPECT_TRUE(p.program.empty());
  ASSERT_EQ(names(p.memory), (name_list{"long ", "next "}));
  EXPECT_EQ(p.memory[0].bit_flag, 0);
  EXPECT_EQ(p.memory[1].bit_flag, 1);
}

TEST(AltiumReader, ReservedRangesGoOnlyIntoProgramSections) {
  c_memory_def definition = vexa_definition();
  // RESERVED<n> takes its index in this list, so gaps in the expected names mark the dropped
  // entries. 0xFF00 + 0x100 ends exactly at segment 0's end and 0x17C00 + 0x400 at segment 1's
  // end, so both fit. A range in the RAM area only is not added to either list.
  definition.reserved_list = {
      {0x00FF00, 0x100},  // in segment 0
      {0x020000, 0x400},  // in no segment
      {0x017C00, 0x400},  // in segment 1
      {0xF00000, 0x100},  // in the RAM area only
      {0x000100, 0x10},   // same address as a table section
      {0x001000, 0x0},    // size 0
  };
  const parsed p = parse_map(
      kTitle + kHeader + table_line("code ", "000100", "000010") + "\n",
      definition);
  EXPECT_TRUE(p.result);
  // Sorted by address: RESERVED4 and "code " both at 0x100, with the reserved one first, then
  // 0xFF00, then 0x17C00.
  EXPECT_EQ(names(p.program),
            (name_list{"RESERVED4", "code ", "RESERVED0", "RESERVED2"}));
  EXPECT_EQ(p.program[2].area_index, 0);
  EXPECT_EQ(p.program[3].area_index, 1);
  EXPECT_EQ(p.program[3].address, 0x017C00u);
  EXPECT_EQ(p.program[3].size, 0x400u);
  EXPECT_EQ(p.program[3].bit_flag, 0);
  EXPECT_TRUE(p.memory.empty());
}

TEST(AltiumReader, ResultComesFromReservedRangesAlone) {
  const std::string header_only = kTitle + kHeader;
  c_memory_def definition = vexa_definition();
  definition.reserved_list = {{0x020000, 0x10}};
  // A table with no sections and only an unplaceable reserved range gives false. Adding one that
  // fits gives true with that range alone, named RESERVED1 by its index.
  EXPECT_FALSE(parse_map(header_only, definition).result);
  definition.reserved_list.push_back({0x000000, 0x10});
  const parsed p = parse_map(header_only, definition);
  EXPECT_TRUE(p.result);
  EXPECT_EQ(names(p.program), (name_list{"RESERVED1"}));
}

TEST(AltiumReader, WithoutProgramSegmentsReservedRangesAddNothing) {
  c_memory_def definition;
  // The memory area covers the reserved range, but with no program segments it is not added. "far
  // " starts at 0x100000, the area's end, so it is dropped.
  definition.memory_list = {{0x000000, 0x100000}};
  definition.reserved_list = {{0x000000, 0x10}};
  const parsed p =
      parse_map(kTitle + kHeader + table_line("code ", "000100", "000010") +
                    "\n" + table_line("far ", "100000", "000010") + "\n",
                definition);
  EXPECT_TRUE(p.result);
  EXPECT_TRUE(p.program.empty());
  EXPECT_EQ(names(p.memory), (name_list{"code "}));
}

TEST(AltiumReader, TellsTheAuditOfEveryRecordItDrops) {
  c_memory_def definition = vexa_definition();
  definition.reserved_list = {{0x020000, 0x10}, {0x000000, 0x10}};
  const auto parsed = morvek_test::parse_with_audit<c_map_file_altium>(
      kTitle + kHeader + "no section line\n" +
          table_line("kept ", "000100", "000010") + "\n" +
          table_line("empty ", "000200", "000000") + "\n" +
          table_line("far ", "100000", "000010") + "\n",
      definition);
  EXPECT_TRUE(parsed.result);
  using entry = morvek_test::audit_log::entry;
  // "no section line" is shorter than 32 characters and is not reported. Table records come first,
  // then reserved ranges. RESERVED1 fits segment 0 and so is not told.
  EXPECT_EQ(parsed.told,
            (std::vector<entry>{{"empty ", drop_reason::zero_size},
                                {"far ", drop_reason::outside_entries},
                                {"RESERVED0", drop_reason::outside_entries}}));
}

TEST(AltiumReader, UnopenedFileTouchesNoList) {
  c_map_file_altium reader("/nonexistent/dir/app.map");
  EXPECT_FALSE(reader.opened());
  const c_memory_def definition = vexa_definition();
  section_list program_sections;
  section_list memory_sections;
  // A reader whose file did not open returns false and leaves both lists as they were.
  EXPECT_FALSE(reader.parse(&definition, &program_sections, &memory_sections));
  EXPECT_TRUE(program_sections.empty());
  EXPECT_TRUE(memory_sections.empty());
}

}  // namespace
}  // namespace morvek
