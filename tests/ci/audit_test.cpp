#include "ci/audit.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

TEST(FindOverlaps, ListsEachPairOfEntriesThatShareAddresses) {
  c_memory_def definition;
  definition.program_list = {
      {0x0000, 0x1000},      // 0
      {0x1000, 0x1000},      // 1: touches 0, overlaps nothing
      {0x0800, 0x0100},      // 2: inside 0
      {0x5000, 0x0},         // 3: empty, never overlaps
      {0xFFFFF000, 0x2000},  // 4: runs past the top of the address space
  };
  definition.memory_list = {{0x1F00, 0x200}};    // across program 1's end
  definition.eeprom_list = {{0xFFFFFFF0, 0x8}};  // inside program 4
  const std::vector<entry_overlap> overlaps = find_overlaps(definition);

  const struct {
    area_list first_list;
    std::size_t first_index;
    area_list second_list;
    std::size_t second_index;
    std::uint64_t start, end;
  } expected[] = {
      {area_list::program, 0, area_list::program, 2, 0x800, 0x900},
      {area_list::program, 1, area_list::memory, 0, 0x1F00, 0x2000},
      {area_list::program, 4, area_list::eeprom, 0, 0xFFFFFFF0, 0xFFFFFFF8},
  };
  ASSERT_EQ(overlaps.size(), std::size(expected));
  for (std::size_t i = 0; i < overlaps.size(); ++i) {
    EXPECT_EQ(overlaps[i].first_list, expected[i].first_list) << i;
    EXPECT_EQ(overlaps[i].first_index, expected[i].first_index) << i;
    EXPECT_EQ(overlaps[i].second_list, expected[i].second_list) << i;
    EXPECT_EQ(overlaps[i].second_index, expected[i].second_index) << i;
    EXPECT_EQ(overlaps[i].start, expected[i].start) << i;
    EXPECT_EQ(overlaps[i].end, expected[i].end) << i;
  }
}

}  // namespace
}  // namespace morvek
