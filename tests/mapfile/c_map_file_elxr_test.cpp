/*
 * Tests the base ELXR reader on objdump-style section tables. The cases cover single section
 * lines, the attribute line that follows each section line, text-mode line handling, and placement
 * into program and memory lists with external blocks. They also cover the parse result, records
 * added by post_process, the audit order and a variant that supplies its own line regex. The
 * listing_fixture helpers read a listing and describe each kept section as "name@ADDRESS+SIZE".
 */
#include "mapfile/c_map_file_elxr.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "mapfile/regex_pattern.h"
#include "test_util.h"

namespace morvek {
namespace {

using morvek_test::capturing_reader;
using morvek_test::describe;
using morvek_test::scoped_file;
using morvek_test::sections_of;
using morvek_test::taken_from_line;
using namespace std::string_literals;

TEST(ElxrReaderTest, SectionLines) {
  const struct {
    const char* line;
    std::vector<std::string> taken;
  } cases[] = {
      {"   4 .sdata      00000040  fedf8000  00012340  2**2",
       {".sdata@02DF8000+40"}},
      {"   3 .text 00000010 00001000", {}},
      {"   3 .text 00000010 00001000 ", {".text@00001000+10"}},
      {"   3 .text.startup 00000010 00001000 x", {}},
      {"   3  text 00000010 00001000 x", {" text@00001000+10"}},
      {"   3 _text 00000010 00001000 x", {"_text@00001000+10"}},
      {"   3 .TEXT 00000010 00001000 x", {}},
      {"   3 .text 00000010 123456789 x", {".text@03FFFFFF+10"}},
      {"   3 .text 123456789 00001000 x", {".text@00001000+FFFFFFFF"}},
      {"   3 .text 10 FEDF8000 x", {".text@02DF8000+10"}},
      {"   3 .text 0000000000000010 0000000000001000 x", {".text@00001000+10"}},
      {"   3 .DFALib_TextRam 10 20 x", {".DFALib_TextRam@00000020+10"}},
      {"   3 .osstackzbss 10 20 x", {".osstackzbss@00000020+10"}},
      {"   3 .heap 10 20 x", {}},
      {"   3 .text 10 20 x\r", {".text@00000020+10"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.taken, taken_from_line<c_map_file_elxr>(c.line)) << c.line;
  }
}

TEST(ElxrReaderTest, AttributeLines) {
  const struct {
    const char* label;
    std::string listing;
    std::vector<std::string> taken;
  } cases[] = {
      {"debugging section dropped",
       "   4 .sdata 40 fedf8000 x\n"
       "     CONTENTS, READONLY, DEBUGGING, OCTETS\n"
       "   5 .text 10 20 x\n"
       "     CONTENTS\n",
       {".text@00000020+10"}},
      {"DEBUGGING is case-sensitive",
       "   4 .sdata 40 fedf8000 x\n     debugging\n",
       {".sdata@02DF8000+40"}},
      {"last section line has no attribute line",
       "   5 .text 10 20 x\n     CONTENTS\n   6 .bss 10 20 x\n",
       {".text@00000020+10"}},
      {"the next line is the attribute line, even a section line",
       "   5 .text 10 20 x\n   6 .bss 10 30 x\n   7 .data 10 40 x\n     A\n",
       {".text@00000020+10", ".data@00000040+10"}},
      {"empty lines before the attribute line skipped",
       "   5 .text 10 20 x\n\n\r\n\n   6 .bss 10 30 x\n     A\n",
       {".text@00000020+10"}},
      {"a line cut to nothing by a NUL is skipped too",
       "   5 .text 10 20 x\n\0   6 .bss 10 30 x\n     A\n"s,
       {".text@00000020+10"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.taken, describe(sections_of<c_map_file_elxr>(c.listing)))
        << c.label;
  }
}

TEST(ElxrReaderTest, LinesAsTextMode) {
  // The ".bss" line is kept up to its first 2047 characters and the rest, CR included, is skipped,
  // so "     A" is still its attribute line. The NUL ends the ".data" line and hides " garbage".
  // The last attribute line has no line end.
  const std::string tail(3000, 'x');
  // CRs before the line feeds, a section line past 2047 characters whose
  // rest (with its CR) is skipped, a line cut at a NUL.
  const std::string listing =
      "   1 .text 10 20 x\r\n     A\r\n"
      "   2 .bss 10 30 "s +
      tail +
      "\r\n     A\r\n"
      "   3 .data 10 40 x\0\r garbage\r\n     A\r\n"
      "   4 .sdata 10 50 x\r\n     A"s;
  EXPECT_EQ(
      (std::vector<std::string>{".text@00000020+10", ".bss@00000030+10",
                                ".data@00000040+10", ".sdata@00000050+10"}),
      describe(sections_of<c_map_file_elxr>(listing)));
}

TEST(ElxrReaderTest, ParsePlacesSectionsAndExternalBlocks) {
  const scoped_file map(
      "Idx Name          Size      VMA       LMA       File off  Algn\n"
      "  0 .intvect      00000200  00000000  00000000  00001000  2**2\n"
      "                  CONTENTS, ALLOC, LOAD, READONLY, CODE\n"
      "  1 .text         00001000  00000200  00000200  00001200  2**2\n"
      "                  CONTENTS, ALLOC, LOAD, READONLY, CODE\n"
      "  2 .data         00000410  fedf0000  00001200  00018244  2**2\n"
      "                  CONTENTS, ALLOC, LOAD, DATA\n"
      "  3 .bss          00000100  fedf0410  fedf0410  00018698  2**2\n"
      "                  ALLOC\n"
      "  4 .zbss         00000100  fe000000  fe000000  00018698  2**2\n"
      "                  ALLOC\n",
      ".map");
  c_memory_def definition;
  definition.program_list = {{0x0, 0x10000}, {0x7F000, 0x1000}};
  definition.memory_list = {{0x02DF0000, 0x10000}, {0xFEE00000, 0x1000}};
  definition.extern_list = {
      {0x7F000, 0x800}, {0xFEE00000, 0x20}, {0x01000000, 0x10}};
  capturing_reader<c_map_file_elxr> reader(map.path());
  section_list program_sections;
  section_list memory_sections;
  ASSERT_TRUE(reader.parse(&definition, &program_sections, &memory_sections));

  // post_process ran once, before the external blocks were added.
  EXPECT_EQ(1, reader.calls);
  // The hook received all five records read, .zbss included, before placement dropped any.
  EXPECT_EQ(5u, reader.captured.size());
  EXPECT_EQ(
      (std::vector<std::string>{".intvect@00000000+200", ".text@00000200+1000",
                                "extern_memory_1@0007F000+800"}),
      describe(program_sections));
  // External blocks are not masked; .zbss lies in no entry.
  EXPECT_EQ((std::vector<std::string>{".data@02DF0000+410", ".bss@02DF0410+100",
                                      "extern_memory_2@FEE00000+20"}),
            describe(memory_sections));
  EXPECT_EQ(1, std::next(program_sections.begin(), 2)->area_index);
  EXPECT_EQ(1, std::next(memory_sections.begin(), 2)->area_index);
}

TEST(ElxrReaderTest, ParseResult) {
  const std::string listing = "  1 .text 10 20 x\n A\n";
  c_memory_def nothing_fits;
  nothing_fits.program_list = {{0x1000, 0x100}};
  c_memory_def program_fits;
  program_fits.program_list = {{0x0, 0x100}};
  c_memory_def memory_fits;
  memory_fits.memory_list = {{0x0, 0x100}};
  c_memory_def extern_fits;
  extern_fits.memory_list = {{0x1000, 0x100}};
  extern_fits.extern_list = {{0x1000, 0x10}};
  const struct {
    const char* label;
    const c_memory_def& definition;
    const char* content;
    bool result;
  } cases[] = {
      {"nothing placed", nothing_fits, listing.c_str(), false},
      {"program section", program_fits, listing.c_str(), true},
      {"memory section", memory_fits, listing.c_str(), true},
      {"external block only", extern_fits, listing.c_str(), true},
      {"empty map", program_fits, "", false},
  };
  for (const auto& c : cases) {
    const scoped_file map(c.content, ".map");
    c_map_file_elxr reader(map.path());
    section_list program_sections;
    section_list memory_sections;
    EXPECT_EQ(c.result,
              reader.parse(&c.definition, &program_sections, &memory_sections))
        << c.label;
    if (!c.result) {
      EXPECT_TRUE(program_sections.empty()) << c.label;
      EXPECT_TRUE(memory_sections.empty()) << c.label;
    }
  }
}

// A variant that adds a record in post_process: whatever the list holds
// afterwards is placed.
class adding_reader : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;
  // The added record at 0x40, size 4, fits the definition's 0x0 to 0x100 segment and is placed
  // after .text.
  bool post_process(std::vector<map_section>* sections) override {
    map_section added;
    added.address = 0x40;
    added.size = 4;
    added.name = "added";
    sections->push_back(added);
    return false;
  }
};

TEST(ElxrReaderTest, RecordsAddedByPostProcessArePlaced) {
  const scoped_file map("  1 .text 10 20 x\n A\n", ".map");
  c_memory_def definition;
  definition.program_list = {{0x0, 0x100}};
  adding_reader reader(map.path());
  section_list program_sections;
  section_list memory_sections;
  // The hook's false is not used.
  EXPECT_TRUE(reader.parse(&definition, &program_sections, &memory_sections));
  EXPECT_EQ((std::vector<std::string>{".text@00000020+10", "added@00000040+4"}),
            describe(program_sections));
}

TEST(ElxrReaderTest, LongBlankLinesWithACarriageReturnAreRejected) {
  // A backtracking matcher needs tens of milliseconds for each of these
  // lines (the CR that stays in the line stops "(.*)" after a long run of
  // blanks); bench/run_bench.sh times 20,000 of them.
  const std::string line = "   1 .bss 1 2" + std::string(2030, ' ') + "x\r\r\n";
  std::string listing;
  for (int i = 0; i < 2000; ++i) listing += line;
  const scoped_file map(listing, ".map");
  c_memory_def definition;
  definition.program_list = {{0x0, 0x1000}};
  c_map_file_elxr reader(map.path());
  section_list program_sections;
  section_list memory_sections;
  // None of the 2000 lines yields a section, so nothing is placed and parse returns false.
  EXPECT_FALSE(reader.parse(&definition, &program_sections, &memory_sections));
}

TEST(ElxrReaderTest, TellsTheAuditInFileOrder) {
  // Sections left out while reading and sections that placement does not
  // keep, interleaved as in the file; the EXTERN blocks come last.
  c_memory_def definition;
  definition.program_list = {{0x0, 0x1000}};
  definition.extern_list = {{0x8000, 0x10}};
  const auto parsed = morvek_test::parse_with_audit<c_map_file_elxr>(
      "  1 .text 10 20 x\n A\n"
      "  2 .comment 39 0 x\n"
      "  3 .data 10 5000 x\n A\n"
      "  4 .bss 0 30 x\n A\n"
      "  5 .sdata 10 40 x\n CONTENTS, DEBUGGING\n"
      "  6 .zdata 10 50 x\n",
      definition);
  ASSERT_TRUE(parsed.result);
  using entry = morvek_test::audit_log::entry;
  // .comment is dropped by its name, so the line after it is read as a section line of its own,
  // not as its attribute line. .data at 0x5000 is past the 0x1000 segment, and .zdata is the last
  // line and has no attribute line.
  EXPECT_EQ(parsed.told, (std::vector<entry>{
                             {".comment", drop_reason::name_list},
                             {".data", drop_reason::outside_entries},
                             {".bss", drop_reason::zero_size},
                             {".sdata", drop_reason::attribute_rule},
                             {".zdata", drop_reason::no_attribute_line},
                             {"extern_memory_1", drop_reason::outside_entries},
                         }));
  EXPECT_EQ((std::vector<std::string>{".text@00000020+10"}),
            describe(parsed.program_sections));
}

// A variant whose section lines have a shape of their own,
// 'section NAME size SIZE at ADDRESS', matched by the regex fallback.
class own_shape_reader : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;
  std::unique_ptr<const line_pattern> line_regex() const override {
    // The regex has four groups: the word "section", the name, the size and the address, in that
    // order.
    return std::make_unique<regex_pattern>(
        "(section) ([._[:alnum:]]+) size ([[:xdigit:]]+) at ([[:xdigit:]]+)");
  }
};

TEST(ElxrReaderTest, AVariantSuppliesItsOwnLineShape) {
  const std::string listing =
      "section .text size 100 at 2000\n A\n"
      "   1 .bss 10 20 x\n A\n"
      "section .debug_str size 10 at 0\n A\n"
      "section .data size 20 at fedf0000\n A\n"
      "section .rodata size 8 at 3000 \n A\n";
  // The rest of parse is the family's: the attribute line after each
  // section line, the rules that drop a section, the address mask.
  EXPECT_EQ(
      (std::vector<std::string>{".text@00002000+100", ".data@02DF0000+20"}),
      describe(sections_of<own_shape_reader>(listing)));
}

}  // namespace
}  // namespace morvek
