/*
 * Checks c_memory_def::read, which reads a text definition line by line into five range lists and
 * appends SEARCH lines to the caller's search_list. The cases pin how a keyword is found, how the
 * two hexadecimal fields are taken, and how comments, over-long lines and CRLF endings are
 * handled. They also fix which contents count as valid. read_text writes the content to a
 * temporary file because read takes a path. entry_count sums all five lists through the member
 * pointers in kAllLists.
 */
#include "memdef/c_memory_def.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

namespace morvek {
namespace {

using terms = std::vector<std::string>;
using list_member = mem_list c_memory_def::*;

constexpr list_member kAllLists[] = {
    &c_memory_def::program_list, &c_memory_def::memory_list,
    &c_memory_def::eeprom_list, &c_memory_def::reserved_list,
    &c_memory_def::extern_list};

bool read_text(const std::string& content, c_memory_def& definition,
               search_list& searches) {
  morvek_test::scoped_file file(content);
  return definition.read(file.path(), searches);
}

std::size_t entry_count(const c_memory_def& definition) {
  std::size_t count = 0;
  for (list_member list : kAllLists) count += (definition.*list).size();
  return count;
}

// Hex numbers are read with or without 0x. An out-of-range address becomes 0xFFFFFFFF and leaves
// the length 0, while an out-of-range length alone becomes 0xFFFFFFFF. A minus sign negates modulo
// 2^32, so -10 gives 0xFFFFFFF0. A comma or an embedded NUL ends the fields early.
TEST(MemoryDefinition, RangeLines) {
  const struct {
    std::string line;
    list_member list;
    mem_entry entry;
  } cases[] = {
      {"PROGRAM 0 40000", &c_memory_def::program_list, {0, 0x40000}},
      {"MEMORY 1000 2000", &c_memory_def::memory_list, {0x1000, 0x2000}},
      {"MEMORY 0x1000 0X2000", &c_memory_def::memory_list, {0x1000, 0x2000}},
      {"EEPROM\t0xFF200000 \t 0x8000",
       &c_memory_def::eeprom_list,
       {0xFF200000, 0x8000}},
      {"RESERVED 3F000 1000", &c_memory_def::reserved_list, {0x3F000, 0x1000}},
      {"EXTERN 10000000 2000",
       &c_memory_def::extern_list,
       {0x10000000, 0x2000}},
      // No blank needed after the keyword; text after the length is ignored.
      {"MEMORY1000 2000 RAM bank",
       &c_memory_def::memory_list,
       {0x1000, 0x2000}},
      {"MEMORY FFFFFFFF ffffffff",
       &c_memory_def::memory_list,
       {0xFFFFFFFF, 0xFFFFFFFF}},
      // Missing, cut or bad numbers: the entry is stored all the same.
      {"MEMORY 0x1000, 0x2000", &c_memory_def::memory_list, {0x1000, 0}},
      {"MEMORY 0x1000", &c_memory_def::memory_list, {0x1000, 0}},
      {"MEMORY", &c_memory_def::memory_list, {0, 0}},
      {"MEMORY x 10", &c_memory_def::memory_list, {0, 0}},
      {"MEMORY 0x100000000 0x10", &c_memory_def::memory_list, {0xFFFFFFFF, 0}},
      {"MEMORY -100000000 10", &c_memory_def::memory_list, {0xFFFFFFFF, 0}},
      {"MEMORY 10 100000000", &c_memory_def::memory_list, {0x10, 0xFFFFFFFF}},
      {"MEMORY -1 10", &c_memory_def::memory_list, {0xFFFFFFFF, 0x10}},
      {"MEMORY +10 -10", &c_memory_def::memory_list, {0x10, 0xFFFFFFF0}},
      {std::string("MEMORY 1\0 2", 11), &c_memory_def::memory_list, {1, 0}},
      // The fields follow the line's first n characters, n being the
      // keyword's length: "RY 0 100", "ED 1 2", "234 5 PROGRAM".
      {"  MEMORY 0 100", &c_memory_def::memory_list, {0, 0}},
      {"  RESERVED 1 2", &c_memory_def::reserved_list, {0xED, 1}},
      {"MEMORY1234 5 PROGRAM", &c_memory_def::program_list, {0x234, 5}},
      // The first keyword in the order SEARCH, PROGRAM, MEMORY, EEPROM,
      // RESERVED, EXTERN decides.
      {"MEMORY 0 100 RESERVED", &c_memory_def::memory_list, {0, 0x100}},
      {"EEPROM 1 2 MEMORY", &c_memory_def::memory_list, {1, 2}},
      {"EXTERN 1 2 EEPROM", &c_memory_def::eeprom_list, {1, 2}},
      {"RESERVED 10 20 EXTERN", &c_memory_def::reserved_list, {0x10, 0x20}},
      // Comments: only the first "/" is looked at.
      {"MEMORY 0 100 // RAM", &c_memory_def::memory_list, {0, 0x100}},
      {"MEMORY 0 100 // SEARCH x", &c_memory_def::memory_list, {0, 0x100}},
      {"MEMORY 0 100 /", &c_memory_def::memory_list, {0, 0x100}},
  };
  for (const auto& c : cases) {
    c_memory_def definition;
    search_list searches;
    const bool valid = read_text(c.line + "\n", definition, searches);
    // Every case stores one entry, and the file is valid unless that entry is EXTERN, which alone
    // never makes a definition valid.
    EXPECT_EQ(valid, c.list != &c_memory_def::extern_list) << c.line;
    ASSERT_EQ((definition.*c.list).size(), 1u) << c.line;
    EXPECT_EQ((definition.*c.list)[0], c.entry)
        << c.line << ": got " << std::hex << (definition.*c.list)[0].start
        << ", " << (definition.*c.list)[0].length;
    // A count of one also shows that a line naming a second keyword, such as "MEMORY 0 100
    // RESERVED", reached only one list.
    EXPECT_EQ(entry_count(definition), 1u) << c.line;
    EXPECT_TRUE(searches.empty()) << c.line;
  }
}

TEST(MemoryDefinition, SearchLines) {
  // Terms split on any whitespace, including \v and \f. Only a leading ! or | is taken as a marker
  // and stripped, so "|!a" is the any-term "!a". In "a/b c // d" the first "/" sits inside a/b and
  // does not start a comment, so "//" and "d" become terms.
  const struct {
    std::string line;
    bool added;
    terms all, any, none;
  } cases[] = {
      {"SEARCH .text !debug |init", true, {".text"}, {"init"}, {"debug"}},
      {"SEARCH\ta  \tb\v\fc\rd", true, {"a", "b", "c", "d"}, {}, {}},
      {"SEARCHa |b", true, {"a"}, {"b"}, {}},
      {"SEARCH ! |", true, {}, {""}, {""}},
      {"SEARCH |!a !|b c|d", true, {"c|d"}, {"!a"}, {"|b"}},
      {"SEARCH", false, {}, {}, {}},
      {"SEARCH \t ", false, {}, {}, {}},
      // Only the first "/" is looked at.
      {"SEARCH a // b", true, {"a"}, {}, {}},
      {"SEARCH //a", false, {}, {}, {}},
      {"SEARCH a/b c // d", true, {"a/b", "c", "//", "d"}, {}, {}},
      {std::string("SEARCH a\0b c", 12), true, {"a"}, {}, {}},
      // SEARCH comes first among the keywords; the fields still follow the
      // line's first six characters.
      {"PROGRAM 0 100 RESEARCH", true, {"M", "0", "100", "RESEARCH"}, {}, {}},
      {"MEMORY 0 100 SEARCH", true, {"0", "100", "SEARCH"}, {}, {}},
      {"  SEARCH a", true, {"CH", "a"}, {}, {}},
  };
  for (const auto& c : cases) {
    c_memory_def definition;
    search_list searches;
    // SEARCH lines never make a definition valid, so read returns false in every case, even when a
    // search is added.
    EXPECT_FALSE(read_text(c.line + "\n", definition, searches)) << c.line;
    EXPECT_EQ(entry_count(definition), 0u) << c.line;
    if (!c.added) {
      EXPECT_TRUE(searches.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(searches.size(), 1u) << c.line;
    EXPECT_EQ(searches[0].all_terms, c.all) << c.line;
    EXPECT_EQ(searches[0].any_terms, c.any) << c.line;
    EXPECT_EQ(searches[0].none_terms, c.none) << c.line;
    EXPECT_TRUE(searches[0].valid) << c.line;
    // A newly added search is valid with a zero total, ready for counting.
    EXPECT_EQ(searches[0].total, 0u) << c.line;
  }
}

// Keywords are case-sensitive and must appear unbroken, so "PROG RAM" and lowercase lines match
// nothing. A bare "MEMORY" counts, because its entry is stored even with both fields missing.
TEST(MemoryDefinition, ValidOnlyWithProgramMemoryEepromOrReserved) {
  const struct {
    const char* content;
    bool valid;
  } cases[] = {
      {"", false},
      {"\n\n \t\n", false},
      {"// PROGRAM 0 100\n", false},
      {"SEARCH .text\n", false},
      {"EXTERN 0 100\nEXTERN 100 100\n", false},
      {"program 0 100\nmemory 0 100\nPROG RAM 0 100\n", false},
      {"PROGRAM 0 100\n", true},
      {"MEMORY\n", true},
      {"EEPROM 0 100\n", true},
      {"RESERVED 0 100\n", true},
      // A last line without a line feed is read like any other.
      {"PROGRAM 0 100", true},
  };
  for (const auto& c : cases) {
    c_memory_def definition;
    search_list searches;
    EXPECT_EQ(read_text(c.content, definition, searches), c.valid) << c.content;
  }
}

TEST(MemoryDefinition, ReadsAWholeFile) {
  const char* content =
      "// ROM\n"
      "PROGRAM 0x00000000 0x00040000\n"
      "PROGRAM 0x00040000 0x00040000   // second bank\n"
      "MEMORY  FEDF0000 10000\n"
      "EEPROM  0xFF200000 0x8000\n"
      "RESERVED 0x0003F000 0x1000\n"
      "EXTERN  0x10000000 0x2000\n"
      "SEARCH  .text !debug |init\n";
  c_memory_def definition;
  search_list searches(1, search_def(terms{"earlier"}));
  ASSERT_TRUE(read_text(content, definition, searches));

  EXPECT_EQ(definition.program_list,
            (mem_list{{0, 0x40000}, {0x40000, 0x40000}}));
  EXPECT_EQ(definition.memory_list, (mem_list{{0xFEDF0000, 0x10000}}));
  EXPECT_EQ(definition.eeprom_list, (mem_list{{0xFF200000, 0x8000}}));
  EXPECT_EQ(definition.reserved_list, (mem_list{{0x3F000, 0x1000}}));
  EXPECT_EQ(definition.extern_list, (mem_list{{0x10000000, 0x2000}}));
  // Every list has room for at least 1024 entries after a read, even a list that holds only one.
  for (list_member list : kAllLists) {
    EXPECT_GE((definition.*list).capacity(), 1024u);
  }

  ASSERT_EQ(searches.size(), 2u) << "appended after the caller's search";
  EXPECT_EQ(searches[0].all_terms, terms{"earlier"});
  // text() gives the all-, any- and none-terms in that order, each followed by a blank, whatever
  // their order in the file.
  EXPECT_EQ(searches[1].text(), ".text |init !debug ");
}

// Duplicate ranges are all kept and SEARCH lines may come between them. A CR before the line feed
// does not disturb the last field: "100\r" still reads as 0x100.
TEST(MemoryDefinition, KeepsFileOrderAndCrlfLines) {
  c_memory_def definition;
  search_list searches;
  ASSERT_TRUE(
      read_text("PROGRAM 0 100\r\n"
                "SEARCH a\r\n"
                "PROGRAM 0 100\r\n"
                "PROGRAM 200 300\r\n"
                "SEARCH b\r\n"
                "PROGRAM 100 100",
                definition, searches));
  EXPECT_EQ(definition.program_list,
            (mem_list{{0, 0x100}, {0, 0x100}, {0x200, 0x300}, {0x100, 0x100}}));
  ASSERT_EQ(searches.size(), 2u);
  EXPECT_EQ(searches[0].all_terms, terms{"a"});
  EXPECT_EQ(searches[1].all_terms, terms{"b"});
}

// Of a line of 1024 characters or more, the first 1023 are read; the rest
// of the line is skipped and reading goes on with the next line.
TEST(MemoryDefinition, OverLongLines) {
  // full puts 'y' at index 1022, the last character kept, and cut puts it at index 1023, which is
  // dropped.
  std::string full = "SEARCH x";
  full.resize(1022, ' ');
  full += 'y';  // the 1023rd character
  std::string cut = "SEARCH x";
  cut.resize(1023, ' ');
  cut += 'y';  // the 1024th character
  // MEMORY is still read from the kept part, but the SEARCH past the cut is never seen, so no
  // search is added.
  std::string hidden_keyword = "MEMORY 1 2";
  hidden_keyword.resize(1023, ' ');
  hidden_keyword += "SEARCH z";
  // For the 300,000-character SEARCH, the 1023 kept characters minus the 7 of "SEARCH " leave one
  // term of 1016 a's.
  const struct {
    const char* name;
    std::string line;
    terms all;  // of the one search, none when empty
  } cases[] = {
      {"1023 characters", full, {"x", "y"}},
      {"1024 characters", cut, {"x"}},
      {"300,000 characters",
       "SEARCH " + std::string(300000, 'a'),
       {std::string(1023 - 7, 'a')}},
      {"keyword after the cut", hidden_keyword, {}},
  };
  for (const auto& c : cases) {
    c_memory_def definition;
    search_list searches;
    // The PROGRAM line after each long line shows that reading resumes at the next real line and
    // does not treat the overflow as a line of its own.
    EXPECT_TRUE(read_text(c.line + "\nPROGRAM 5 6\n", definition, searches))
        << c.name;
    EXPECT_EQ(definition.program_list, (mem_list{{5, 6}})) << c.name;
    if (c.all.empty()) {
      EXPECT_TRUE(searches.empty()) << c.name;
      EXPECT_EQ(definition.memory_list, (mem_list{{1, 2}})) << c.name;
    } else {
      ASSERT_EQ(searches.size(), 1u) << c.name;
      EXPECT_EQ(searches[0].all_terms, c.all) << c.name;
    }
  }
}

TEST(MemoryDefinition, UnreadableFileGivesFalse) {
  const auto temp = std::filesystem::temp_directory_path();
  // Both a directory and a missing file make read fail without touching the lists or the caller's
  // searches.
  for (const std::string& path :
       {temp.string(), (temp / "morvek_no_such_definition.txt").string()}) {
    c_memory_def definition;
    search_list searches;
    EXPECT_FALSE(definition.read(path, searches)) << path;
    EXPECT_EQ(entry_count(definition), 0u) << path;
    EXPECT_TRUE(searches.empty()) << path;
  }
}

// program_at gives {0,0} for any index past the end, including 0xFFFFFFFF. total_length sums
// modulo 2^32, so 0xFFFFFFFF + 2 wraps to 1.
TEST(MemoryDefinition, ProgramAtAndTotalLength) {
  c_memory_def definition;
  EXPECT_EQ(definition.program_at(0), (mem_entry{0, 0}));
  definition.program_list = {{1, 0xFFFFFFFF}, {3, 2}};
  EXPECT_EQ(definition.program_at(1), (mem_entry{3, 2}));
  EXPECT_EQ(definition.program_at(2), (mem_entry{0, 0}));
  EXPECT_EQ(definition.program_at(0xFFFFFFFF), (mem_entry{0, 0}));
  EXPECT_EQ(c_memory_def::total_length(definition.program_list), 1u);
  EXPECT_EQ(c_memory_def::total_length(mem_list{}), 0u);
}

}  // namespace
}  // namespace morvek
