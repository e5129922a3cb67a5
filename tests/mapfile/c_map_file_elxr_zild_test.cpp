/*
 * Checks the Zild listing reader at two levels: which single section lines its pattern takes, and
 * what its post-processing does with a whole listing. After the section lines are read, the first
 * .data record moves to the address of the first .data_begin, and its old place is kept as an
 * added rodata record of the same size. The __stack_begin and __stack_end symbol lines, read in a
 * second pass over the file, give a stack record. Records are written as name@address+size in hex,
 * in the order the reader leaves them.
 */
#include "mapfile/c_map_file_elxr_zild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "test_util.h"

namespace morvek {
namespace {

using morvek_test::capturing_reader;
using morvek_test::describe;
using morvek_test::scoped_file;
using morvek_test::sections_of;
using morvek_test::taken_from_line;

// ".data" at 0x00012000, ".data_begin" at 0x00F00000 (masked from
// 0x20F00000), both followed by their attribute lines.
const std::string kDataSections =
    "  2 .data        00000100  00012000  00012000  00010000  2**2\n"
    "                 CONTENTS, ALLOC, LOAD, DATA\n"
    "  3 .data_begin  00000000  20f00000  20f00000  00010100  2**0\n"
    "                 ALLOC\n";

// Section addresses lose their top bits, so 0x20000000 becomes 00000000. Only names on the Zild
// list are taken, so .KwoEepRam, .rodata, the ".data, initialized" name and the longer
// .data_beginning give nothing.
TEST(ZildReaderTest, SectionLines) {
  const struct {
    const char* line;
    std::vector<std::string> taken;
  } cases[] = {
      {"  3 .data_begin 0 20000000 x", {".data_begin@00000000+0"}},
      {"  3 .NoClear 10 20 x", {".NoClear@00000020+10"}},
      {"  3 .init 10 20 x", {".init@00000020+10"}},
      {"  3 .KwoEepRam 10 20 x", {}},
      {"  3 .data, initialized 10 20 x", {}},
      {"  3 .rodata 10 20 x", {}},
      {"  3 .data_beginning 10 20 x", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.taken, taken_from_line<c_map_file_elxr_zild>(c.line)) << c.line;
  }
}

// In the base case .data at 0x12000 moves to 0x00F00000, and rodata keeps 0x12000 with size 0x100.
// The stack size is end minus begin modulo 2^32: 0x1000 - 0x2000 gives 0xFFFFF000, equal bounds
// give no record, and a missing __stack_begin counts as 0. A nine-digit address saturates to
// 0xFFFFFFFF, so 0xFFF - 0xFFFFFFFF wraps to 0x1000. Symbol lines need lowercase hex, uppercase
// type letters and nothing around the name. Without both .data and .data_begin there is no stack
// record either, and _data passes the line pattern but is not treated as .data.
TEST(ZildReaderTest, PostProcess) {
  const struct {
    const char* label;
    std::string listing;
    std::vector<std::string> records;
  } cases[] = {
      {"rodata copy, .data moved",
       kDataSections,
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100"}},
      {"only the first .data",
       kDataSections + "  4 .data 200 00013000 x\n A\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", ".data@00013000+200",
        "rodata@00012000+100"}},
      {"only the first .data_begin",
       kDataSections + "  4 .data_begin 0 00E00000 x\n A\n",
       {".data@00F00000+100", ".data_begin@00F00000+0",
        ".data_begin@00E00000+0", "rodata@00012000+100"}},
      {"no .data_begin: nothing changes, no stack",
       "  2 .data 100 00012000 x\n A\n"
       "fedf8000 A __stack_begin\nfedf9000 A __stack_end\n",
       {".data@00012000+100"}},
      {"no .data: nothing changes",
       "  3 .data_begin 0 00F00000 x\n A\n"
       "fedf8000 A __stack_begin\nfedf9000 A __stack_end\n",
       {".data_begin@00F00000+0"}},
      {"the name must be exactly .data",
       "  2 _data 100 00012000 x\n A\n  3 .data_begin 0 00F00000 x\n A\n",
       {"_data@00012000+100", ".data_begin@00F00000+0"}},
      {"stack from the symbols, unmasked",
       kDataSections + "fedf8000 A __stack_begin\nfedf9000 A __stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@FEDF8000+1000"}},
      {"symbol lines anywhere, in any order, CRLF",
       "fedf9000 A __stack_end\r\n" + kDataSections +
           "fedf8000 A __stack_begin\r\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@FEDF8000+1000"}},
      {"only __stack_end",
       kDataSections + "00001000 B __stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@00000000+1000"}},
      {"begin above end wraps",
       kDataSections + "00002000 A __stack_begin\n00001000 A __stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@00002000+FFFFF000"}},
      {"equal bounds: no stack",
       kDataSections + "00002000 A __stack_begin\n00002000 A __stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100"}},
      {"a later symbol line wins",
       kDataSections + "00001000 A __stack_begin\n00003000 A __stack_end\n"
                       "00002000 A __stack_begin\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@00002000+1000"}},
      {"symbol lines that do not match",
       kDataSections + " fedf8000 A __stack_begin\n"
                       "fedf8000 A __stack_begin \n"
                       "FEDF8000 A __stack_begin\n"
                       "fedf8000 a __stack_begin\n"
                       "fedf8000 A __stack_begin_x\n"
                       "fedf8000 __stack_begin\n"
                       "00001000 A __stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@00000000+1000"}},
      {"nine digits read as FFFFFFFF",
       kDataSections +
           "1fedf8000 A __stack_begin\n00000fff\tABS\t__stack_end\n",
       {".data@00F00000+100", ".data_begin@00F00000+0", "rodata@00012000+100",
        "stack@FFFFFFFF+1000"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.records, describe(sections_of<c_map_file_elxr_zild>(c.listing)))
        << c.label;
  }
}

// The stack keeps its top bits, so 0x20000000 falls in the second memory range with size 0x800
// (0x20000800 - 0x20000000). The masked .data at 0x00F00000 falls in the first range.
TEST(ZildReaderTest, PlacesEachRecordByItsOwnAddress) {
  const scoped_file map(kDataSections +
                            "  5 .text 1000 00001000 x\n A\n"
                            "20000000 A __stack_begin\n"
                            "20000800 A __stack_end\n",
                        ".map");
  c_memory_def definition;
  definition.program_list = {{0x0, 0x100000}};
  definition.memory_list = {{0x00F00000, 0x1000}, {0x20000000, 0x1000}};
  c_map_file_elxr_zild reader(map.path());
  section_list program_sections;
  section_list memory_sections;
  ASSERT_TRUE(reader.parse(&definition, &program_sections, &memory_sections));
  EXPECT_EQ(
      (std::vector<std::string>{".text@00001000+1000", "rodata@00012000+100"}),
      describe(program_sections));
  // .data_begin has size 0 and is never placed.
  EXPECT_EQ(
      (std::vector<std::string>{".data@00F00000+100", "stack@20000000+800"}),
      describe(memory_sections));
}

TEST(ZildReaderTest, SecondOpenFails) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot remove a file that is open";
#endif
  const scoped_file map(kDataSections + "00001000 A __stack_end\n", ".map");
  capturing_reader<c_map_file_elxr_zild> reader(map.path());
  ASSERT_TRUE(reader.opened());
  // The first pass reads through the open handle; the second open finds
  // no file.
  ASSERT_EQ(0, std::remove(map.path().c_str()));
  c_memory_def definition;
  section_list program_sections;
  section_list memory_sections;
  reader.parse(&definition, &program_sections, &memory_sections);
  // The section records, rodata copy included, still come through from the first pass; only the
  // stack record is missing.
  EXPECT_EQ(
      (std::vector<std::string>{".data@00F00000+100", ".data_begin@00F00000+0",
                                "rodata@00012000+100"}),
      describe(reader.captured));
}

}  // namespace
}  // namespace morvek
