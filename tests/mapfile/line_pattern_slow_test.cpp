/*
 * Runs long sweeps that compare each hand-written line pattern with a regex_pattern built from its
 * own source, requiring the same match decision and the same offsets and lengths for every group.
 * Fixed tricky lines go to the four reader patterns. Mutated lines come from a seeded generator
 * that inserts, deletes, repeats and cuts characters of realistic seed lines. The symbol patterns
 * for __stack_begin and __stack_end get the same treatment over their own seeds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_pattern_check.h"
#include "mapfile/line_pattern.h"

// The hand-written line patterns against the regex fallback made from their
// sources, line by line: the same decision and the same groups on every
// line. std::regex makes these sweeps slow (label "slow").

// std::regex is slower still under AddressSanitizer: fewer lines there.
#if defined(__SANITIZE_ADDRESS__)
#define MORVEK_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEK_TEST_UNDER_ASAN 1
#endif
#endif

namespace morvek {
namespace {

using morvek_test::fast_agrees_with_fallback;
using morvek_test::pattern_pair;
using morvek_test::reader_patterns;

#ifdef MORVEK_TEST_UNDER_ASAN
// A tenth of the normal count; the bounds on matched lines below scale with it.
constexpr std::size_t kMutatedLines = 5000;
#else
constexpr std::size_t kMutatedLines = 50000;
#endif

// Lines where a fast matcher is most likely to differ from the regular
// expression.
std::vector<std::string> tricky_lines() {
  // 2037 blanks put lines near the 2047-character limit of read_line: "   1 .bss 1 2" is 13
  // characters, so with the blanks it reaches 2050 before the final x.
  const std::string blanks(2037, ' ');
  // The cases cover extra blanks and control bytes around each field, CRs inside and at the end of
  // lines, bytes above 0x7F, hex fields that are too long or not hex, names that differ by a
  // letter, bracketed names, and stack symbol lines with stray blanks or the wrong case.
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
  // Index 12 is the 0 of the size 10, so the size field becomes 1 followed by a NUL inside the
  // std::string.
  std::string with_nul = "   4 .text 10 20 x";
  with_nul[12] = '\0';
  lines.push_back(with_nul);
  return lines;
}

// A deterministic generator: std::mt19937 gives the same sequence on every
// platform; the standard distributions do not, so they are not used.
class mutator {
 public:
  // Seeded by each test, so every run and platform sees the same lines.
  explicit mutator(std::uint32_t seed) : random_(seed) {}

  // A plain modulo of the raw 32-bit output keeps the results the same on every platform; an n of
  // 0 gives 0 instead of dividing by zero.
  std::size_t below(std::size_t n) {
    return n == 0 ? 0 : static_cast<std::size_t>(random_() % n);
  }

  // Blanks and control characters, the dot, brackets, comma, dollar and underscore, digits, hex
  // letters of both cases, some name and type letters, and two bytes above 0x7F: the characters
  // the patterns decide on.
  char interesting_char() {
    static const std::string chars =
        " \t\r\v\f\n.[]_,$x0123456789abcdefABCDEFtexdgsTDA\x80\xff";
    return chars[below(chars.size())];
  }

  // position runs from 0 up to the size, so an insert may append. The delete and replace branches
  // skip a position equal to the size. Cases 5 and 6 take a length from 0 to the number of
  // characters left after position: for "abc" at position 1 with length 2, case 5 gives "abcbc".
  // below(9) picks one of nine edits, the default being the ninth.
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
    // Cutting to 2047 keeps each line within what read_line can hand out.
    if (line.size() > 2047) line.resize(2047);
  }

 private:
  std::mt19937 random_;
};

TEST(LinePatternSlowTest, AgreesWithTheRegexFallbackOnTrickyLines) {
  const std::vector<std::string> lines = tricky_lines();
  for (const pattern_pair& pair : reader_patterns()) {
    SCOPED_TRACE(pair.name);
    for (const std::string& line : lines) fast_agrees_with_fallback(pair, line);
  }
}

// Each pattern gets its own seed, 1 to 4 in reader_patterns order, so a failing line can be
// reproduced. A line gets 0 to 3 edits, and the loop stops at the first disagreement, whose
// assertion already names the line.
TEST(LinePatternSlowTest, AgreesWithTheRegexFallbackOnMutatedLines) {
  const std::vector<std::string> seeds = morvek_test::seed_lines();
  std::uint32_t seed = 1;
  for (const pattern_pair& pair : reader_patterns()) {
    SCOPED_TRACE(pair.name);
    mutator random(seed++);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < kMutatedLines; ++i) {
      std::string line = seeds[random.below(seeds.size())];
      const std::size_t mutations = random.below(4);
      for (std::size_t m = 0; m < mutations; ++m) random.mutate(line);
      line_groups groups;
      if (pair.fast->match(line, groups)) ++matched;
      if (!fast_agrees_with_fallback(pair, line)) break;
    }
    // The corpus exercises both outcomes.
    EXPECT_GT(matched, kMutatedLines / 20);
    EXPECT_LT(matched, kMutatedLines - kMutatedLines / 20);
  }
}

// The tricky lines, one __stack_end line at 0x20001000 and kMutatedLines mutated copies of four
// symbol seeds are checked against both symbol patterns. Seed 99 keeps this stream apart from the
// reader sweeps, and ASSERT stops the test at the first difference.
TEST(LinePatternSlowTest, SymbolPatternsAgreeWithTheRegexFallback) {
  std::vector<std::string> lines = tricky_lines();
  lines.push_back("20001000 A __stack_end");
  mutator random(99);
  const std::vector<std::string> seeds = {
      "fedf8000 A __stack_begin", "fedf9000 A __stack_end", "00000200 T main",
      "fedf8000 B __stack_begin_x"};
  for (std::size_t i = 0; i < kMutatedLines; ++i) {
    std::string line = seeds[random.below(seeds.size())];
    const std::size_t mutations = random.below(4);
    for (std::size_t m = 0; m < mutations; ++m) random.mutate(line);
    lines.push_back(line);
  }
  std::size_t matched = 0;
  for (const char* symbol : {"__stack_begin", "__stack_end"}) {
    const pattern_pair pair(symbol, std::make_unique<symbol_pattern>(symbol));
    for (const std::string& line : lines) {
      line_groups groups;
      if (pair.fast->match(line, groups)) ++matched;
      ASSERT_TRUE(fast_agrees_with_fallback(pair, line));
    }
  }
  // matched counts both symbols together, so it must exceed 1000 with 50000 lines.
  EXPECT_GT(matched, kMutatedLines / 50);
}

}  // namespace
}  // namespace morvek
