/*
 * Checks the line patterns on fixed inputs: the regex source each reader reports, that each reader
 * class keeps its own pattern, that the built-in readers get a hand-written matcher type, the
 * groups a match yields, and agreement with the regex fallback on the seed lines.
 */
#include "mapfile/line_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_pattern_check.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"

// The sweeps that compare the hand-written patterns with the regex fallback
// line by line are in line_pattern_slow_test.cpp.

namespace morvek {
namespace {

using morvek_test::pattern_pair;
using morvek_test::reader_patterns;

// index and columns are the parts every section pattern shares around its name list. The dots in
// the names are not escaped, so each matches any one character, and .data also takes _data.
TEST(LinePatternTest, SourcesAreTheWrittenPatterns) {
  const std::string index = "[[:space:]]*([[:digit:]]+)[[:space:]]+";
  const std::string columns =
      "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)";

  const c_map_file_elxr orbo("");
  const std::string orbo_source = orbo.line_regex()->source();
  // The Orbo list is checked only at its two ends: 14 is the length of "|.zbss|.zdata)", so that
  // text plus columns must close the source.
  EXPECT_EQ(0u, orbo_source.find(index + "(.appinfo|.bss|.cfginfo|"));
  EXPECT_EQ(orbo_source.size() - columns.size() - 14,
            orbo_source.rfind("|.zbss|.zdata)" + columns));
  EXPECT_EQ(40u, orbo.section_names().size());

  EXPECT_EQ(index +
                "(.bsct|.ubsct|.share|.data|.data, initialized|.bss|"
                ".KwoSysTestRam|.HalADCRam|.KwoEepRam|.KwoParamRam|.NvmBuffer|"
                ".NoClear|.MY_STACK|.eeprom|.OptBytes|.OptByTMU|.OptByBL|"
                ".vector|.PBL|.const|.text|.ISR|.STARTUPFUNC|.CfgId|.Reserved|"
                ".init)" +
                columns,
            c_map_file_elxr_quil("").line_regex()->source());

  EXPECT_EQ(index +
                "(.bsct|.ubsct|.share|.data_begin|.data|.bss|.NoClear|"
                ".MY_STACK|.eeprom|.OptBytes|.OptByTMU|.OptByBL|.vector|.PBL|"
                ".const|.text|.ISR|.STARTUPFUNC|.CfgId|.Reserved|.init)" +
                columns,
            c_map_file_elxr_zild("").line_regex()->source());

  // The unlimited reader takes any name of letters, digits, underscores and dots, with an optional
  // leading bracket and dot and an optional closing bracket, and it has no name list.
  const c_map_file_elxr_mem32_unlimited unlimited("");
  EXPECT_EQ(index +
                "\\[{0,1}\\.{0,1}([a-zA-Z0-9_\\.]+)\\]{0,1}"
                "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)"
                "[[:space:]]+(.*)",
            unlimited.line_regex()->source());
  EXPECT_TRUE(unlimited.section_names().empty());

  // Symbol lines need a lowercase hex address, uppercase type letters and the exact symbol name.
  EXPECT_EQ("([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+__stack_begin",
            c_map_file_elxr_zild::stack_begin_pattern().source());
  EXPECT_EQ("([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+__stack_end",
            c_map_file_elxr_zild::stack_end_pattern().source());
}

TEST(LinePatternTest, EachReaderKeepsThePatternOfItsOwnClass) {
  // Asked in this order in one process, each class must still get the
  // pattern of its own names, every time it is asked.
  const c_map_file_elxr orbo("");
  const c_map_file_elxr_quil quil("");
  const c_map_file_elxr_zild zild("");
  const struct {
    const char* line;
    bool orbo, quil, zild;
  } cases[] = {
      {"  1 .rodata 10 20 x", true, false, false},
      {"  1 .KwoEepRam 10 20 x", false, true, false},
      {"  1 .data_begin 10 20 x", false, false, true},
      {"  1 .text 10 20 x", true, true, true},
  };
  // Each line matches only the readers whose list holds its name, and .text is on all three lists.
  // The second round shows that a repeated call gives the same answer.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      line_groups groups;
      EXPECT_EQ(c.orbo, orbo.line_regex()->match(c.line, groups)) << c.line;
      EXPECT_EQ(c.quil, quil.line_regex()->match(c.line, groups)) << c.line;
      EXPECT_EQ(c.zild, zild.line_regex()->match(c.line, groups)) << c.line;
    }
  }
}

TEST(LinePatternTest, BuiltInReadersUseTheHandWrittenPatterns) {
  // The regex fallback is far slower on large listings: no built-in type
  // may end up with it.
  for (const pattern_pair& pair : reader_patterns()) {
    // listed_names_pattern and free_names_pattern are the two accepted hand-written types.
    const line_pattern* pattern = pair.fast.get();
    EXPECT_TRUE(dynamic_cast<const listed_names_pattern*>(pattern) != nullptr ||
                dynamic_cast<const free_names_pattern*>(pattern) != nullptr)
        << pair.name;
  }
}

// The names are given without dots, yet group 2 spans ".data", one character before the name.
// Group 5 starts after the blanks that follow the address.
TEST(LinePatternTest, GroupsOfAMatch) {
  const listed_names_pattern listed({"text", "data"});
  const std::string line = "   4 .data  00000040 fedf8000  rest of it";
  line_groups groups;
  ASSERT_TRUE(listed.match(line, groups));
  EXPECT_EQ(line, groups[0]);
  EXPECT_EQ("4", groups[1]);
  EXPECT_EQ(".data", groups[2]);
  EXPECT_EQ("00000040", groups[3]);
  EXPECT_EQ("fedf8000", groups[4]);
  EXPECT_EQ("rest of it", groups[5]);

  // No match leaves the groups as they were.
  EXPECT_FALSE(listed.match("   4 .bss 40 fedf8000 x", groups));
  EXPECT_EQ(".data", groups[2]);

  const symbol_pattern symbol("__stack_end");
  const std::string symbol_line = "fedf9000 A __stack_end";
  ASSERT_TRUE(symbol.match(symbol_line, groups));
  EXPECT_EQ(symbol_line, groups[0]);
  EXPECT_EQ("fedf9000", groups[1]);
  // The groups are views into the line, so group 1 starts at the line's own data; groups the
  // symbol pattern lacks have null data.
  EXPECT_EQ(symbol_line.data(), groups[1].data());
  for (std::size_t i = 2; i < groups.size(); ++i) {
    EXPECT_EQ(nullptr, groups[i].data()) << "group " << i;
  }
}

// Each reader pattern and a __stack_begin symbol pattern run over the seed lines. Checking stops
// at the first disagreement, and each pattern must match at least one seed.
TEST(LinePatternTest, FastPathsAgreeWithTheRegexFallbackOnSampleLines) {
  const std::vector<std::string> lines = morvek_test::seed_lines();
  std::vector<pattern_pair> pairs = reader_patterns();
  pairs.emplace_back("stack begin",
                     std::make_unique<symbol_pattern>("__stack_begin"));
  for (const pattern_pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    std::size_t matched = 0;
    for (const std::string& line : lines) {
      line_groups groups;
      if (pair.fast->match(line, groups)) ++matched;
      if (!morvek_test::fast_agrees_with_fallback(pair, line)) break;
    }
    EXPECT_GT(matched, 0u);
  }
}

}  // namespace
}  // namespace morvek
