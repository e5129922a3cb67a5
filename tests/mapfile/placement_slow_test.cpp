/*
 * Stress-checks section_list with a million insertions over only 50,000 distinct addresses. After
 * arrange, the list must hold every section exactly once, in non-decreasing address order. Among
 * equal addresses, later insertions must come first. Each section's size carries its insertion
 * index, so both duplicates and order can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "listing_fixture.h"
#include "mapfile/map_section.h"
#include "mapfile/section_list.h"

namespace morvek {
namespace {

TEST(InsertByAddressSlowTest, MillionSectionsArrangeInOrder) {
  constexpr std::uint32_t kCount = 1000000;
  std::mt19937 random(7);
  section_list list;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    // Few distinct addresses, so that many are equal; size records the
    // insertion order.
    list.insert_by_address(morvek_test::section_at(
        static_cast<std::uint32_t>(random() % 50000u * 16u), i));
  }
  ASSERT_EQ(kCount, list.size());
  list.arrange();
  std::vector<bool> seen(kCount, false);
  const map_section* previous = nullptr;
  for (const map_section& section : list) {
    ASSERT_FALSE(seen[section.size]);
    seen[section.size] = true;
    if (previous != nullptr) {
      ASSERT_LE(previous->address, section.address);
      if (previous->address == section.address) {
        // Within one address the sizes must strictly fall, because a later insertion has a larger
        // index and must come first.
        ASSERT_GT(previous->size, section.size);
      }
    }
    previous = &section;
  }
}

}  // namespace
}  // namespace morvek
