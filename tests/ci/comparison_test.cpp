/*
 * Tests compare_builds, which takes a base and a new build_snapshot and returns a build_comparison
 * of per-section changes, per-list totals, and paired ROM, search and segment figures. The first
 * test pairs sections by list, area, name and order of occurrence, and checks the sort order and
 * the list totals. The second test pairs searches by their text in order, pairs segments by index,
 * and checks the percentage-point and percent-change figures, including NaN where the base has no
 * value.
 */
#include "ci/comparison.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvek {
namespace {

// Builds one section_figures entry; bits defaults to false, so only the .flags entries below count
// their size in bits rather than bytes.
section_figures section(const char* name, const char* list, std::int64_t area,
                        double size, bool bits = false) {
  section_figures s;
  s.name = name;
  s.list = list;
  s.area_index = area;
  s.size = size;
  s.bits = bits;
  return s;
}

TEST(CompareBuilds, PairsSectionsByAreaNameAndOrder) {
  build_snapshot base;
  // Area 1 holds two .text sections of 50 and 10, so pairing must go by order within the same
  // list, area and name, not by name alone.
  base.sections = {
      section(".text", "program", 0, 100),
      section(".text", "program", 1, 50),
      section(".text", "program", 1, 10),
      section(".rodata", "program", 0, 40),
      section(".zbss", "memory", 0, 30),
      section(".flags", "memory", 0, 16, true),
      section(".data", "memory", 0, 8),
  };
  build_snapshot now;
  now.sections = {
      section(".text", "program", 0, 100),  // unchanged: not listed
      section(".text", "program", 1, 50),   // unchanged
      section(".text", "program", 1, 14),   // the second .text of area 1
      section(".rodata", "program", 0, 20),
      section(".tdata", "memory", 0, 200),
      section(".flags", "memory", 0, 20, true),  // bits: +0.5 bytes
      section(".data", "memory", 0, 8),
  };
  // The unchanged entries (.text area 0, the first .text of area 1, .data) must not appear among
  // the changes, so five of the seven pairs are expected.
  const build_comparison comparison = compare_builds(base, now);

  const struct {
    const char* name;
    std::int64_t area;
    const char* kind;
    double before, after;
  } expected[] = {
      // Largest change first; ties keep the new build's order, removed
      // sections come after.
      {".tdata", 0, "added", 0, 200},   {".zbss", 0, "removed", 30, 0},
      {".rodata", 0, "shrunk", 40, 20}, {".text", 1, "grown", 10, 14},
      {".flags", 0, "grown", 2, 2.5},
  };
  // ASSERT rather than EXPECT, so the loop never indexes past the end of a shorter result.
  ASSERT_EQ(comparison.sections.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const section_change& change = comparison.sections[i];
    EXPECT_EQ(change.name, expected[i].name) << i;
    EXPECT_EQ(change.area_index, expected[i].area) << i;
    // A bit section's size is reported in bytes, so 16 bits become 2 and 20 bits become 2.5, a
    // growth of 0.5.
    EXPECT_STREQ(change.kind(), expected[i].kind) << i;
    EXPECT_EQ(change.before, expected[i].before) << i;
    EXPECT_EQ(change.after, expected[i].after) << i;
  }

  // The lists' section changes add up to their totals' change.
  EXPECT_EQ(comparison.program.delta, -16);
  // Program delta -16 is the .text growth of area 1 (10 to 14, +4) plus the .rodata shrink (40 to
  // 20, -20).
  EXPECT_EQ(comparison.program.grown, 4);
  EXPECT_EQ(comparison.program.shrunk, -20);
  EXPECT_EQ(comparison.program.grown_count, 1u);
  EXPECT_EQ(comparison.program.shrunk_count, 1u);
  // Memory delta 170.5 is +200 for the added .tdata, -30 for the removed .zbss and +0.5 for
  // .flags; .data is unchanged.
  EXPECT_EQ(comparison.memory.delta, 170.5);
  EXPECT_EQ(comparison.memory.added, 200);
  EXPECT_EQ(comparison.memory.removed, -30);
  EXPECT_EQ(comparison.memory.added_count, 1u);
  EXPECT_EQ(comparison.memory.removed_count, 1u);
}

TEST(CompareBuilds, PairsSearchesByTextAndSegmentsByIndex) {
  build_snapshot base;
  // ROM and segment figures are {total, used, percent}; searches are {text, used, share} with the
  // text's trailing space.
  base.rom = {1000, 500, 50};
  base.searches = {{"a ", 10, 2}, {"b ", 20, 4}, {"a ", 30, 6}};
  base.segments = {{1000, 500, 50}};
  build_snapshot now;
  now.rom = {1000, 600, 60};
  now.searches = {{"c ", 5, 1}, {"a ", 11, 2.5}, {"a ", 33, 5.5}};
  now.segments = {{1000, 550, 55}, {100, 50, 50}};
  const build_comparison comparison = compare_builds(base, now);

  // Delta is the change in used bytes (600 - 500); points is the change in percent (60 - 50);
  // change_percent is delta relative to the base use (100 / 500 = 20).
  EXPECT_EQ(comparison.rom.delta(), 100);
  EXPECT_DOUBLE_EQ(comparison.rom.points(), 10);
  EXPECT_DOUBLE_EQ(comparison.rom.change_percent(), 20);

  // Three searches in the new build plus "b", found only in the base, give four changes; the
  // removed one is listed last.
  ASSERT_EQ(comparison.searches.size(), 4u);
  const struct {
    const char* search;
    bool in_base, in_new;
    double before, after;
  } searches[] = {
      {"c", false, true, 0, 5},
      {"a", true, true, 10, 11},
      {"a", true, true, 30, 33},  // the second "a" pairs with the second
      {"b", true, false, 20, 0},
  };
  for (std::size_t i = 0; i < std::size(searches); ++i) {
    const figure_change& change = comparison.searches[i];
    EXPECT_EQ(change.label, "search") << i;
    // The stored text "a " is compared as "a", so the change's search label drops the trailing
    // space.
    EXPECT_EQ(change.search, searches[i].search) << i;
    EXPECT_EQ(change.in_base, searches[i].in_base) << i;
    EXPECT_EQ(change.in_new, searches[i].in_new) << i;
    EXPECT_EQ(change.before, searches[i].before) << i;
    EXPECT_EQ(change.after, searches[i].after) << i;
  }
  // A search grows while its share of the grown ROM falls.
  EXPECT_TRUE(std::isnan(comparison.searches[0].points()));
  // The added search "c" has no base value, so both relative figures are NaN rather than zero.
  EXPECT_TRUE(std::isnan(comparison.searches[0].change_percent()));
  // The second "a" grows from 30 to 33 (+10%) while its share falls from 6 to 5.5 (-0.5 points);
  // the removed "b" goes from 20 to 0, which is -100%.
  EXPECT_DOUBLE_EQ(comparison.searches[2].points(), -0.5);
  EXPECT_DOUBLE_EQ(comparison.searches[2].change_percent(), 10);
  EXPECT_DOUBLE_EQ(comparison.searches[3].change_percent(), -100);

  ASSERT_EQ(comparison.segments.size(), 2u);
  // The first segment pairs by index and goes from 500 to 550 used.
  EXPECT_EQ(comparison.segments[0].delta(), 50);
  EXPECT_FALSE(comparison.segments[1].in_base);
  // The second segment exists only in the new build, so its delta is its full use of 50 and its
  // points are NaN.
  EXPECT_EQ(comparison.segments[1].delta(), 50);
  EXPECT_TRUE(std::isnan(comparison.segments[1].points()));
}

}  // namespace
}  // namespace morvek
