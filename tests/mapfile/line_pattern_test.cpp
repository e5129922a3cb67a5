#include "mapfile/line_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"

namespace morvek {
namespace {

// Readers are only needed for their name lists and patterns; no file is
// opened.
const c_map_file_elxr& orbo() {
  static const c_map_file_elxr reader("");
  return reader;
}
const c_map_file_elxr_quil& quil() {
  static const c_map_file_elxr_quil reader("");
  return reader;
}
const c_map_file_elxr_zild& zild() {
  static const c_map_file_elxr_zild reader("");
  return reader;
}
const c_map_file_elxr_mem32_unlimited& unlimited() {
  static const c_map_file_elxr_mem32_unlimited reader("");
  return reader;
}

std::string printable(const std::string& line) {
  std::string out;
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    }
  }
  return out.size() > 200 ? out.substr(0, 200) + "...(" +
                                std::to_string(line.size()) + " chars)"
                          : out;
}

// Compares line_pattern::match with std::regex_match on `line`: decision,
// and position and length of all six groups. Returns false on the first
// difference, after a failed assertion that names the line.
bool same_as_regex(const line_pattern& pattern, const std::regex& reference,
                   const std::string& line) {
  std::smatch expected;
  const bool expected_match = std::regex_match(line, expected, reference);
  line_groups groups;
  const bool actual_match = pattern.match(line, groups);
  EXPECT_EQ(expected_match, actual_match) << '"' << printable(line) << '"';
  if (expected_match != actual_match) return false;
  if (!expected_match) return true;
  EXPECT_EQ(expected.size(), groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto offset =
        static_cast<std::size_t>(expected[i].first - line.begin());
    const auto length = static_cast<std::size_t>(expected[i].length());
    const auto actual_offset =
        static_cast<std::size_t>(groups[i].data() - line.data());
    EXPECT_TRUE(expected[i].matched) << "group " << i;
    EXPECT_EQ(offset, actual_offset)
        << "group " << i << " of \"" << printable(line) << '"';
    EXPECT_EQ(length, groups[i].size())
        << "group " << i << " of \"" << printable(line) << '"';
    if (offset != actual_offset || length != groups[i].size()) return false;
  }
  return true;
}

TEST(LinePatternTest, SourcesAreTheWrittenPatterns) {
  const std::string index = "[[:space:]]*([[:digit:]]+)[[:space:]]+";
  const std::string columns =
      "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)";

  const std::string& orbo_source = orbo().line_regex().source();
  EXPECT_EQ(0u, orbo_source.find(index + "(.appinfo|.bss|.cfginfo|"));
  EXPECT_EQ(orbo_source.size() - columns.size() - 14,
            orbo_source.rfind("|.zbss|.zdata)" + columns));
  EXPECT_EQ(40u, orbo().section_names().size());

  EXPECT_EQ(index +
                "(.bsct|.ubsct|.share|.data|.data, initialized|.bss|"
                ".KwoSysTestRam|.HalADCRam|.KwoEepRam|.KwoParamRam|.NvmBuffer|"
                ".NoClear|.MY_STACK|.eeprom|.OptBytes|.OptByTMU|.OptByBL|"
                ".vector|.PBL|.const|.text|.ISR|.STARTUPFUNC|.CfgId|.Reserved|"
                ".init)" +
                columns,
            quil().line_regex().source());

  EXPECT_EQ(index +
                "(.bsct|.ubsct|.share|.data_begin|.data|.bss|.NoClear|"
                ".MY_STACK|.eeprom|.OptBytes|.OptByTMU|.OptByBL|.vector|.PBL|"
                ".const|.text|.ISR|.STARTUPFUNC|.CfgId|.Reserved|.init)" +
                columns,
            zild().line_regex().source());

  EXPECT_EQ(index +
                "\\[{0,1}\\.{0,1}([a-zA-Z0-9_\\.]+)\\]{0,1}"
                "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)"
                "[[:space:]]+(.*)",
            unlimited().line_regex().source());
  EXPECT_TRUE(unlimited().section_names().empty());

  EXPECT_EQ("([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+__stack_begin",
            c_map_file_elxr_zild::stack_begin_pattern().source());
  EXPECT_EQ("([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+__stack_end",
            c_map_file_elxr_zild::stack_end_pattern().source());
}

TEST(LinePatternTest, EachReaderClassKeepsItsOwnPattern) {
  // Built in this order in one process: each class must still get the
  // pattern of its own names.
  const c_map_file_elxr orbo_reader("");
  const c_map_file_elxr_quil quil_reader("");
  const c_map_file_elxr_zild zild_reader("");
  line_groups groups;
  const std::string orbo_line = "  1 .rodata 10 20 x";
  const std::string quil_line = "  1 .KwoEepRam 10 20 x";
  const std::string zild_line = "  1 .data_begin 10 20 x";
  EXPECT_TRUE(orbo_reader.line_regex().match(orbo_line, groups));
  EXPECT_FALSE(orbo_reader.line_regex().match(quil_line, groups));
  EXPECT_TRUE(quil_reader.line_regex().match(quil_line, groups));
  EXPECT_FALSE(quil_reader.line_regex().match(orbo_line, groups));
  EXPECT_TRUE(zild_reader.line_regex().match(zild_line, groups));
  EXPECT_FALSE(zild_reader.line_regex().match(quil_line, groups));
  // Handed out again, not rebuilt.
  EXPECT_EQ(&orbo_reader.line_regex(), &orbo().line_regex());
  EXPECT_EQ(&quil_reader.line_regex(), &quil().line_regex());
}

// Lines where a fast matcher is most likely to differ from the regular
// expression.
std::vector<std::string> tricky_lines() {
  const std::string blanks(2037, ' ');
  std::vector<std::string> lines = {
      "   4 .sdata      00000040  fedf8000  00012340  2**2",
      "   3 .text 00000010 00001000",
      "   3 .text 00000010 00001000 ",
      "   3 .text 00000010 00001000\t",
      "   3 .text.startup 00000010 00001000 x",
      "   3  text 00000010 00001000 x",
      "   3   text 00000010 00001000 x",
      "   3 \ttext 00000010 00001000 x",
      "   3 \rtext 00000010 00001000 x",
      "   3 \r.text 00000010 00001000 x",
      "   3 \ntext 00000010 00001000 x",
      "   3 \x0b.text 00000010 00001000 x",
      "   3 xtext 00000010 00001000 x",
      "   3 text 00000010 00001000 x",
      "3 .text 10 20 x",
      "3 .text 10 20 x\r",
      "3 .text 10 20 \r",
      "3 .text 10 20 \rx",
      "3 .text 10 20 x\ry",
      "3 .text 10 20\r",
      "3 .text 10\r20 x",
      "3 .text\r10 20 x",
      "3\r.text 10 20 x",
      "\r3 .text 10 20 x",
      "3 .text 10 20 x\n",
      "3 .text 10 20 \x80\xff",
      "3 \x80text 10 20 x",
      "   4 .sdata 123456789 fedf8000 x",
      "   4 .sdata 40 1fedf8000 x",
      "   4 .sdata 0000000000000040 00000000fedf8000 x",
      "   4 .sdata 4g 20 x",
      "   4 .sdata 40 2g x",
      "   4 .sdata -40 20 x",
      "   4 .sdata 0x40 20 x",
      "   4 .sdata 40 20 x y z",
      "   4 .sdatax 40 20 x",
      "   4 .sdat 40 20 x",
      "   4 .textx 40 20 x",
      "   4 .DFALib_TextRam 40 20 x",
      "   4 .DFALib_Text 40 20 x",
      "   4 .DFALib_TextR 40 20 x",
      "   4 .data, initialized  00000100  fef00000  x",
      "   4 .data,initialized 100 fef00000 x",
      "   4 .data, 100 fef00000 x",
      "   4 .data_begin 0 20000000 x",
      "   4 .data_beginx 0 20000000 x",
      "   2 ubsct 10 20 x",
      "   2 .ubsct 10 20 x",
      "   9 .initx 10 20 x",
      "   9 .init 10 20 x",
      "   a .text 10 20 x",
      "  .text 10 20 x",
      "12345678901234567890 .text 10 20 x",
      "1.text 10 20 x",
      "1 .text10 20 x",
      "1 .text 1020 x",
      "1 .text  10  20  x",
      "",
      " ",
      "1",
      "1 ",
      "1 .",
      "1 . 10 20 x",
      "1 .. 10 20 x",
      "1 ..x 10 20 x",
      "1 ...x 10 20 x",
      "1 .x. 10 20 x",
      "1 [.bss] 100 fedf9000 x",
      "1 [bss] 100 fedf9000 x",
      "1 [.bss 100 fedf9000 x",
      "1 .bss] 100 fedf9000 x",
      "1 [[.bss]] 100 fedf9000 x",
      "1 [.bss]] 100 fedf9000 x",
      "1 [.] 100 fedf9000 x",
      "1 [..] 100 fedf9000 x",
      "1 [] 100 fedf9000 x",
      "1 .[bss] 100 fedf9000 x",
      "1 .text$1 10 20 x",
      "1 text.startup 10 20 x",
      "1 _ 10 20 x",
      "1 .text.startup 10 20 x",
      "fedf8000 A __stack_begin",
      " fedf8000 A __stack_begin",
      "fedf8000 A __stack_begin ",
      "FEDF8000 A __stack_begin",
      "fedf8000 a __stack_begin",
      "fedf8000  AB\t__stack_begin",
      "fedf8000 A __stack_begin\r",
      "fedf8000 A\r__stack_begin",
      "fedf8000 A __stack_begin__stack_begin",
      "fedf8000 A x__stack_begin",
      "A __stack_begin",
      "__stack_begin",
      "fedf8000 A __stack_end",
      "123456789 A __stack_end",
      "   1 .bss 1 2" + blanks + "x\r",
      "   1 .bss 1 2" + blanks + "x",
      "   1 bss 1 2" + blanks + "x\r",
      "   1" + blanks + ".bss 1 2 x",
      "   1" + blanks + "bss 1 2 x",
      "   1" + blanks + "\r",
      std::string(2047, ' '),
      std::string(2047, '1'),
      std::string(2047, '.'),
      "1 " + std::string(2030, 'a') + " 1 2 x",
      "1 ." + std::string(2030, '.') + " 1 2 x",
      "1 .text " + std::string(2030, 'f') + " 2 x",
  };
  std::string with_nul = "   4 .text 10 20 x";
  with_nul[12] = '\0';
  lines.push_back(with_nul);
  return lines;
}

struct named_pattern {
  const char* name;
  const line_pattern& pattern;
};

std::vector<named_pattern> all_patterns() {
  return {{"Orbo", orbo().line_regex()},
          {"Quil", quil().line_regex()},
          {"Zild", zild().line_regex()},
          {"unlimited", unlimited().line_regex()}};
}

TEST(LinePatternTest, MatchesLikeTheRegularExpressionOnTrickyLines) {
  const std::vector<std::string> lines = tricky_lines();
  for (const named_pattern& p : all_patterns()) {
    SCOPED_TRACE(p.name);
    const std::regex reference(p.pattern.source(), std::regex::ECMAScript);
    for (const std::string& line : lines) {
      same_as_regex(p.pattern, reference, line);
    }
  }
}

// Realistic lines of all shapes that the readers meet, the seeds of the
// mutations below.
std::vector<std::string> seed_lines() {
  std::vector<std::string> seeds = {
      "Idx Name          Size      VMA       LMA       File off  Algn",
      "                  CONTENTS, ALLOC, LOAD, READONLY, CODE",
      "                  CONTENTS, READONLY, DEBUGGING, OCTETS",
      "firmware.elf:     file format elf32-v850-rh850",
      "SYMBOL TABLE:",
      "fedf8000 A __stack_begin",
      "fedf9000 A __stack_end",
      "00000200 T main",
      "  5 .data, initialized  00000100  fef00000  x",
      "   5 [.bss] 00000100 fedf9000 x",
      "   7 .text.startup 00000010 00001000 x",
      "   3  text 00000010 00001000 x",
      "  11 .debug_info   0000a3b1  00000000  00000000  0001b9f1  2**2",
      "  12 .note.renesas 00000010  00000000  00000000  0001b9f1  2**2",
      "  13 ..x 10 20 x",
      "  14 . 10 20 x",
  };
  const std::vector<const std::vector<std::string>*> lists = {
      &orbo().section_names(), &quil().section_names(),
      &zild().section_names()};
  for (const auto* list : lists) {
    for (const std::string& name : *list) {
      seeds.push_back("  4 ." + name +
                      "      00000040  fedf8000  00012340  2**2");
    }
  }
  return seeds;
}

// A deterministic generator: std::mt19937 gives the same sequence on every
// platform; the standard distributions do not, so they are not used.
class mutator {
 public:
  explicit mutator(std::uint32_t seed) : random_(seed) {}

  std::size_t below(std::size_t n) {
    return n == 0 ? 0 : static_cast<std::size_t>(random_() % n);
  }

  char interesting_char() {
    static const std::string chars =
        " \t\r\v\f\n.[]_,$x0123456789abcdefABCDEFtexdgsTDA\x80\xff";
    return chars[below(chars.size())];
  }

  void mutate(std::string& line) {
    const std::size_t position = below(line.size() + 1);
    switch (below(9)) {
      case 0:  // insert
        line.insert(position, 1, interesting_char());
        break;
      case 1:  // delete
        if (position < line.size()) line.erase(position, 1);
        break;
      case 2:  // replace
        if (position < line.size()) line[position] = interesting_char();
        break;
      case 3:  // a run of one character
        line.insert(position, 1 + below(6), interesting_char());
        break;
      case 4:  // cut the line
        line.resize(position);
        break;
      case 5: {  // repeat a piece
        const std::size_t length = below(line.size() - position + 1);
        line.insert(position, line.substr(position, length));
        break;
      }
      case 6: {  // remove a piece
        line.erase(position, below(line.size() - position + 1));
        break;
      }
      case 7:  // a CR at the end
        line += '\r';
        break;
      default: {  // a long run of blanks or of name characters
        const std::size_t length = 1 + below(300);
        line.insert(position, length, below(2) == 0 ? ' ' : 'a');
        break;
      }
    }
    if (line.size() > 2047) line.resize(2047);
  }

 private:
  std::mt19937 random_;
};

TEST(LinePatternTest, MatchesLikeTheRegularExpressionOnMutatedLines) {
  // std::regex is slow under the sanitizers: fewer lines there.
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kLinesPerPattern = 5000;
#else
  constexpr std::size_t kLinesPerPattern = 50000;
#endif
  const std::vector<std::string> seeds = seed_lines();
  std::uint32_t seed = 1;
  for (const named_pattern& p : all_patterns()) {
    SCOPED_TRACE(p.name);
    const std::regex reference(p.pattern.source(), std::regex::ECMAScript);
    mutator random(seed++);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < kLinesPerPattern; ++i) {
      std::string line = seeds[random.below(seeds.size())];
      const std::size_t mutations = random.below(4);
      for (std::size_t m = 0; m < mutations; ++m) random.mutate(line);
      line_groups groups;
      if (p.pattern.match(line, groups)) ++matched;
      if (!same_as_regex(p.pattern, reference, line)) break;
    }
    // The corpus exercises both outcomes.
    EXPECT_GT(matched, kLinesPerPattern / 20);
    EXPECT_LT(matched, kLinesPerPattern - kLinesPerPattern / 20);
  }
}

TEST(SymbolPatternTest, MatchesLikeTheRegularExpression) {
  const symbol_pattern& begin = c_map_file_elxr_zild::stack_begin_pattern();
  const symbol_pattern& end = c_map_file_elxr_zild::stack_end_pattern();
  std::vector<std::string> lines = tricky_lines();
  lines.push_back("20001000 A __stack_end");
  mutator random(99);
  const std::vector<std::string> seeds = {
      "fedf8000 A __stack_begin", "fedf9000 A __stack_end", "00000200 T main",
      "fedf8000 B __stack_begin_x"};
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kMutatedLines = 5000;
#else
  constexpr std::size_t kMutatedLines = 50000;
#endif
  for (std::size_t i = 0; i < kMutatedLines; ++i) {
    std::string line = seeds[random.below(seeds.size())];
    const std::size_t mutations = random.below(4);
    for (std::size_t m = 0; m < mutations; ++m) random.mutate(line);
    lines.push_back(line);
  }
  std::size_t matched = 0;
  for (const symbol_pattern* pattern : {&begin, &end}) {
    const std::regex reference(pattern->source(), std::regex::ECMAScript);
    for (const std::string& line : lines) {
      std::smatch expected;
      const bool expected_match = std::regex_match(line, expected, reference);
      std::string_view value;
      const bool actual_match = pattern->match(line, value);
      ASSERT_EQ(expected_match, actual_match) << '"' << printable(line) << '"';
      if (!expected_match) continue;
      ++matched;
      EXPECT_EQ(expected[1].str(), value) << '"' << printable(line) << '"';
      EXPECT_EQ(line.data(), value.data());
    }
  }
  EXPECT_GT(matched, kMutatedLines / 50);
}

}  // namespace
}  // namespace morvek
