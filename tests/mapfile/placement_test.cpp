/*
 * Checks the placement rules. find_area takes the first definition entry that wholly holds a
 * section and records that entry's index in area_index. section_list gathers sections unordered
 * until arrange sorts them by address. place_section sends a section to the program or the memory
 * list by which definition list holds it. The cases pin the behaviour at entry ends, at 32-bit
 * wraparound and for zero sizes.
 */
#include "mapfile/placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "mapfile/section_list.h"

namespace morvek {
namespace {

using morvek_test::section_at;

TEST(FindAreaTest, SectionMustLieWithinTheEntry) {
  const mem_list entries = {{0x1000, 0x100}};
  // The entry covers 0x1000 to 0x10FF. 0x10FF+2 ends at 0x1101 and falls outside it, while a zero
  // size never fits, even at the entry's start.
  const struct {
    std::uint32_t address, size;
    bool inside;
  } cases[] = {
      {0x1000, 0x100, true},
      {0x10FF, 1, true},
      {0x10FF, 2, false},
      {0x0FFF, 1, false},
      {0x1000, 0, false},
      {0x1100, 1, false},
      {0x1080, 0x80, true},
      {0x0F00, 0x200, false},
      // address + size wraps past 0: its end seems to lie before the entry's
      {0x1000, 0xFFFFFFFF, true},
  };
  for (const auto& c : cases) {
    map_section section = section_at(c.address, c.size);
    section.area_index = 7;
    EXPECT_EQ(c.inside, find_area(section, entries))
        << std::hex << c.address << "+" << c.size;
    // A failed lookup leaves area_index as it was, so the 7 set before survives. A hit writes the
    // entry's index, here 0.
    EXPECT_EQ(c.inside ? 0 : 7, section.area_index)
        << std::hex << c.address << "+" << c.size;
  }
}

TEST(FindAreaTest, EntryEndTakenModulo32Bits) {
  // start + length + 1 wraps to 1: only a section whose end wraps to 0 fits.
  const mem_list entries = {{0xFFFFFF00, 0x100}};
  map_section to_top = section_at(0xFFFFFF00, 0x100);
  map_section below_top = section_at(0xFFFFFF00, 0x10);
  EXPECT_TRUE(find_area(to_top, entries));
  // below_top ends at 0xFFFFFF10, which is not below the wrapped entry end, so it is rejected even
  // though it lies inside the range.
  EXPECT_FALSE(find_area(below_top, entries));
  // An empty definition list holds nothing.
  EXPECT_FALSE(find_area(below_top, mem_list()));
}

// The tightest entry is not preferred. 0x8000+0x10 lies in both entries and index 0 wins by coming
// first. With the list reversed, 0x9000 lies only in the large entry, which is now index 1.
TEST(FindAreaTest, FirstEntryInFileOrderWins) {
  const mem_list entries = {{0x0, 0x10000}, {0x8000, 0x100}};
  map_section section = section_at(0x8000, 0x10);
  ASSERT_TRUE(find_area(section, entries));
  EXPECT_EQ(0, section.area_index);
  const mem_list reversed = {{0x8000, 0x100}, {0x0, 0x10000}};
  map_section second = section_at(0x9000, 0x10);
  ASSERT_TRUE(find_area(second, reversed));
  EXPECT_EQ(1, second.area_index);
}

std::vector<std::string> names_of(const section_list& list) {
  std::vector<std::string> names;
  for (const map_section& section : list) names.push_back(section.name);
  return names;
}

// P and R share address 0x20 and come out as R then P. Further insertions make the list unarranged
// again until the next arrange, and 0xFFFFFFFF sorts last, which shows the addresses are compared
// as unsigned.
TEST(InsertByAddressTest, ArrangedByAddressWithLaterInsertionFirst) {
  section_list list;
  EXPECT_TRUE(list.arranged()) << "an empty list";
  list.insert_by_address(section_at(0x20, 1, "P"));
  list.insert_by_address(section_at(0x10, 1, "Q"));
  list.insert_by_address(section_at(0x20, 1, "R"));
  EXPECT_FALSE(list.arranged());
  list.arrange();
  EXPECT_TRUE(list.arranged());
  EXPECT_EQ((std::vector<std::string>{"Q", "R", "P"}), names_of(list));
  // Later insertions go before the earlier ones of the same address.
  list.insert_by_address(section_at(0x30, 1, "S"));
  list.insert_by_address(section_at(0x20, 1, "T"));
  list.insert_by_address(section_at(0xFFFFFFFF, 1, "U"));
  list.insert_by_address(section_at(0x0, 1, "V"));
  EXPECT_EQ(7u, list.size());
  list.arrange();
  EXPECT_EQ((std::vector<std::string>{"V", "Q", "T", "R", "P", "S", "U"}),
            names_of(list));
}

// Only debug builds check the arranged state; in other builds EXPECT_DEBUG_DEATH just runs the
// call.
TEST(InsertByAddressTest, ReadingAnUnarrangedListStopsADebugBuild) {
  section_list list;
  list.insert_by_address(section_at(0x20, 1));
  EXPECT_DEBUG_DEATH(list.begin(), "arrange");
}

// Here 0x800 lies in both a PROGRAM and a MEMORY entry, and 0x1000 only in MEMORY, whose first
// entry covers 0x800 to 0x17FF. 0x2000 lies in neither, and a zero-size section fits nowhere.
TEST(PlaceSectionTest, ProgramBeforeMemoryElseDropped) {
  c_memory_def definition;
  definition.program_list = {{0x0, 0x1000}};
  definition.memory_list = {{0x800, 0x1000}, {0x0, 0x100}};
  section_list program_sections;
  section_list memory_sections;
  // In both a PROGRAM and a MEMORY entry: program only.
  EXPECT_TRUE(place_section(section_at(0x800, 0x10, "both"), definition,
                            &program_sections, &memory_sections));
  EXPECT_TRUE(place_section(section_at(0x1000, 0x10, "ram"), definition,
                            &program_sections, &memory_sections));
  EXPECT_FALSE(place_section(section_at(0x2000, 0x10, "none"), definition,
                             &program_sections, &memory_sections));
  EXPECT_FALSE(place_section(section_at(0x10, 0, "empty"), definition,
                             &program_sections, &memory_sections));
  program_sections.arrange();
  memory_sections.arrange();
  EXPECT_EQ((std::vector<std::string>{"both"}), names_of(program_sections));
  EXPECT_EQ((std::vector<std::string>{"ram"}), names_of(memory_sections));
  EXPECT_EQ(0, program_sections.begin()->area_index);
  EXPECT_EQ(0, memory_sections.begin()->area_index);

  // Without a program list a program section goes to memory when it lies
  // there; without a memory list it is dropped.
  section_list only_memory;
  // With a null program list, "low" at 0x10 lies only in the second MEMORY entry, so its
  // area_index is 1.
  EXPECT_TRUE(place_section(section_at(0x10, 0x10, "low"), definition, nullptr,
                            &only_memory));
  only_memory.arrange();
  EXPECT_EQ(1, only_memory.begin()->area_index);
  // A null memory list drops a section that only MEMORY holds, so program_sections keeps its
  // single entry.
  EXPECT_FALSE(place_section(section_at(0x1000, 0x10, "ram"), definition,
                             &program_sections, nullptr));
  EXPECT_EQ(1u, program_sections.size());
}

}  // namespace
}  // namespace morvek
