/*
 * Checks how audit_overlaps finds entries of the program, memory and eeprom lists of a memory
 * definition that share addresses. Each entry covers the half-open range from start to start +
 * length. Overlapping pairs are reported in definition order: program entries first, then memory,
 * then eeprom. Entries joined by overlaps form groups. The two numbers passed in cap how many
 * pairs, and how many entries per group, are listed. The counts are never cut. The last case
 * checks all this against a brute-force pass over random definitions.
 */
#include "ci/audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace morvek {
namespace {

// Entry 1 starts where entry 0 ends; since the end is excluded, they share nothing. Entry 4 ends
// at 0x100001000, past 32 bits, and the overlap with eeprom 0 still ends at its own 0xFFFFFFF8.
TEST(AuditOverlaps, ListsEachPairOfEntriesThatShareAddresses) {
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
  // Both caps are 100, well above the three pairs expected here, so nothing is cut.
  const std::vector<entry_overlap> overlaps =
      audit_overlaps(definition, 100, 100).pairs;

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

// Three groups: a chain of three entries (the first and the last do not
// meet), two identical entries, a nest of three; one entry apart.
TEST(AuditOverlaps, EachGroupOnceWithItsSharedRange) {
  // Each group's range runs from the lowest start to the highest end of its pairwise overlaps.
  c_memory_def definition;
  definition.program_list = {
      {0x1000, 0x100},  // 0: chain
      {0x9000, 0x10},   // 1: alone
      {0x5000, 0x400},  // 2: nest, outermost
  };
  definition.memory_list = {
      {0x10C0, 0x80},   // 0: chain, meets both others
      {0x5100, 0x100},  // 1: nest
      {0x1120, 0x40},   // 2: chain
      {0x7000, 0x20},   // 3: identical
      {0x5140, 0x10},   // 4: nest, innermost
  };
  definition.eeprom_list = {{0x7000, 0x20}};  // identical
  const overlap_audit audit = audit_overlaps(definition, 100, 100);

  // The chain gives 2 pairs, because program 0 ends at 0x1100 before memory 2 starts at 0x1120.
  // The identical entries give 1 pair and the nest gives 3.
  EXPECT_EQ(audit.pair_count, 2u + 1u + 3u);
  ASSERT_EQ(audit.groups.size(), 3u);
  const struct {
    std::size_t count;
    std::uint64_t start, end;
    std::vector<std::pair<area_list, std::size_t>> entries;
  } expected[] = {
      {3,
       0x10C0,
       0x1140,
       {{area_list::program, 0},
        {area_list::memory, 0},
        {area_list::memory, 2}}},
      {3,
       0x5100,
       0x5200,
       {{area_list::program, 2},
        {area_list::memory, 1},
        {area_list::memory, 4}}},
      {2, 0x7000, 0x7020, {{area_list::memory, 3}, {area_list::eeprom, 0}}},
  };
  for (std::size_t g = 0; g < audit.groups.size(); ++g) {
    const overlap_group& group = audit.groups[g];
    EXPECT_EQ(group.entry_count, expected[g].count) << g;
    EXPECT_EQ(group.start, expected[g].start) << g;
    EXPECT_EQ(group.end, expected[g].end) << g;
    ASSERT_EQ(group.entries.size(), expected[g].entries.size()) << g;
    for (std::size_t i = 0; i < group.entries.size(); ++i) {
      EXPECT_EQ(group.entries[i].list, expected[g].entries[i].first) << g;
      EXPECT_EQ(group.entries[i].index, expected[g].entries[i].second) << g;
    }
  }
}

// Against every pair worked out one by one, on random definitions dense
// enough to make long chains: the count, the listed pairs (a prefix of all
// pairs in definition order, cut at the cap) and the listed entries.
TEST(AuditOverlaps, MatchesEveryPairWorkedOutOneByOne) {
  // A fixed seed keeps every round the same from run to run.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    c_memory_def definition;
    mem_list* lists[] = {&definition.program_list, &definition.memory_list,
                         &definition.eeprom_list};
    // Up to 39 entries with starts from 0 to 63 and lengths from 0 to 11. This packs many entries
    // into a few addresses and includes empty ones.
    const std::size_t count = random() % 40;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t start = static_cast<std::uint32_t>(random() % 64);
      const std::uint32_t length = static_cast<std::uint32_t>(random() % 12);
      lists[random() % 3]->push_back({start, length});
    }
    struct flat {
      area_list list;
      std::size_t index;
      std::uint64_t start, end;
    };
    std::vector<flat> all;
    const area_list names[] = {area_list::program, area_list::memory,
                               area_list::eeprom};
    for (std::size_t l = 0; l < 3; ++l) {
      for (std::size_t i = 0; i < lists[l]->size(); ++i) {
        const mem_entry& e = (*lists[l])[i];
        // The end is widened to 64 bits, as the audit's start and end fields are.
        all.push_back(
            {names[l], i, e.start, std::uint64_t{e.start} + e.length});
      }
    }
    // Every pair (a, b) with a before b in definition order that shares at least one address. This
    // gives the order the listed pairs must follow.
    std::vector<entry_overlap> pairs;
    for (std::size_t a = 0; a < all.size(); ++a) {
      for (std::size_t b = a + 1; b < all.size(); ++b) {
        const std::uint64_t start = std::max(all[a].start, all[b].start);
        const std::uint64_t end = std::min(all[a].end, all[b].end);
        if (start < end) {
          pairs.push_back({all[a].list, all[a].index, all[b].list, all[b].index,
                           start, end});
        }
      }
    }
    // The cap runs from 0 to 7, so some rounds list no pairs at all. The same cap is used for
    // pairs and for group entries.
    const std::size_t cap = random() % 8;
    const overlap_audit audit = audit_overlaps(definition, cap, cap);
    EXPECT_EQ(audit.pair_count, pairs.size()) << round;
    ASSERT_EQ(audit.pairs.size(), std::min(cap, pairs.size())) << round;
    for (std::size_t i = 0; i < audit.pairs.size(); ++i) {
      EXPECT_EQ(audit.pairs[i].first_list, pairs[i].first_list) << round;
      EXPECT_EQ(audit.pairs[i].first_index, pairs[i].first_index) << round;
      EXPECT_EQ(audit.pairs[i].second_list, pairs[i].second_list) << round;
      EXPECT_EQ(audit.pairs[i].second_index, pairs[i].second_index) << round;
      EXPECT_EQ(audit.pairs[i].start, pairs[i].start) << round;
      EXPECT_EQ(audit.pairs[i].end, pairs[i].end) << round;
    }
    std::size_t in_groups = 0;
    for (const overlap_group& group : audit.groups) {
      in_groups += group.entry_count;
      EXPECT_GE(group.entry_count, 2u) << round;
      // A group never has fewer than two entries, and its listed entries are cut at the cap while
      // entry_count keeps the full number.
      EXPECT_EQ(group.entries.size(), std::min(cap, group.entry_count))
          << round;
    }
    // Counts the entries that overlap at least one other; the break keeps each entry from being
    // counted twice.
    std::size_t overlapping = 0;
    for (std::size_t a = 0; a < all.size(); ++a) {
      for (std::size_t b = 0; b < all.size(); ++b) {
        if (a != b && std::max(all[a].start, all[b].start) <
                          std::min(all[a].end, all[b].end)) {
          ++overlapping;
          break;
        }
      }
    }
    // The group counts must add up to the number of overlapping entries, so each such entry falls
    // in exactly one group.
    EXPECT_EQ(in_groups, overlapping) << round;
  }
}

}  // namespace
}  // namespace morvek
