/*
 * Tests the memdef line scan against the reader. read_memdef_view fills a view whose entry_lines
 * hold, for each keyword, indices into view.lines. classify_memdef_line works out one line's
 * keyword, keyword column and code length. The first test writes each text to a temporary file and
 * checks that these line lists match, in count and order, the entries and searches the reader
 * made; the second test classifies single lines directly.
 */
#include "ci/lint_memdef.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace morvek {
namespace {

// The scan must give each entry and search of Morvek's reader its line: as
// many lines of each keyword as the reader made entries, in order.
TEST(MemdefView, GivesEveryEntryOfTheReaderItsLine) {
  // Builds a line of more than a thousand characters that holds two keywords, for the long-line
  // case below.
  const std::string long_line =
      "PROGRAM 0 10 " + std::string(1100, 'x') + " MEMORY 0 10\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"comment rule",
       "MEMORY 0 100 // PROGRAM 0 10\n// MEMORY 0 10\nSEARCH a/b // "
       "PROGRAM\n"},
      {"keyword order",
       "PROGRAM 0 100 RESEARCH\nEEPROM 0 1 PROGRAM\n"
       "MEMORY RESERVED\nEXTERN 0 1\n"},
      {"search without terms", "SEARCH\nSEARCH   \nSEARCH x\nMEMORY 0 1\n"},
      {"indented and lower case", "  MEMORY 0 100\nmemory 0 1\nPROGRAMS\n"},
      {"long line, CR, no final line feed",
       long_line + "MEMORY 1 2\r\nRESERVED 3 4\nPROGRAM 5 6"},
  };
  for (const auto& c : cases) {
    morvek_test::scoped_file file(c.text);
    memdef_view view;
    ASSERT_TRUE(read_memdef_view(file.path(), view)) << c.name;
    for (const memdef_keyword keyword : kMemdefKeywords) {
      // Searches are kept apart from the address lists, so their count comes from view.searches
      // and not from list_of.
      const std::size_t count = keyword == memdef_keyword::search
                                    ? view.searches.size()
                                    : view.list_of(keyword).size();
      const auto& lines = view.entry_lines[static_cast<std::size_t>(keyword)];
      ASSERT_EQ(lines.size(), count) << c.name << " " << keyword_text(keyword);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each listed line must carry this keyword and, as its index, its position in the list, so
        // line i maps back to entry i of that keyword.
        EXPECT_EQ(view.lines[lines[i]].keyword, keyword) << c.name;
        EXPECT_EQ(view.lines[lines[i]].index, i) << c.name;
      }
    }
  }
}

TEST(MemdefView, FindsTheDecidingKeywordAndItsColumn) {
  const struct {
    const char* line;
    memdef_keyword keyword;
    std::size_t column;
    std::size_t code_length;
  } cases[] = {
      {"PROGRAM 0 100 RESEARCH", memdef_keyword::search, 16, 22},
      {"  MEMORY 0 100", memdef_keyword::memory, 2, 14},
      {"EEPROM 0 1 // PROGRAM", memdef_keyword::eeprom, 0, 11},
      {"a/b MEMORY // PROGRAM", memdef_keyword::program, 14, 21},
      {"memory 0 1", memdef_keyword::none, 0, 10},
  };
  for (const auto& c : cases) {
    memdef_line line;
    line.text = c.line;
    classify_memdef_line(line);
    EXPECT_EQ(line.keyword, c.keyword) << c.line;
    // With no keyword the column is not checked, but the code length is checked in every case: in
    // "EEPROM 0 1 // PROGRAM" the code ends at 11, before the comment, so the PROGRAM after it
    // does not decide.
    if (c.keyword != memdef_keyword::none) {
      EXPECT_EQ(line.keyword_column, c.column) << c.line;
    }
    EXPECT_EQ(line.code_length, c.code_length) << c.line;
  }
}

}  // namespace
}  // namespace morvek
