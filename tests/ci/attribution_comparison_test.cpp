/*
 * Compares symbol and file attribution between a base build and a later one and checks the result
 * against sizes worked out by hand. The base has .text and .bss plus a copy of .bss renamed .gone.
 * The new build grows .text, loses .bss attribution, drops .gone and adds .rodata. The program and
 * memory totals must equal the section changes. The symbols listed, plus the sum of those cut off,
 * must add up to the same figure.
 */
#include "ci/attribution_comparison.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

// Builds an attributed section whose size is the sum of its symbol sizes. The file figures are
// taken as given and not checked against the symbols.
section_figures attributed(const char* name, const char* list,
                           std::vector<part_figures> symbols,
                           std::vector<part_figures> files) {
  section_figures section;
  section.name = name;
  section.list = list;
  for (const part_figures& s : symbols) section.size += s.size;
  section.attributed = true;
  section.symbols = std::move(symbols);
  section.files = std::move(files);
  return section;
}

// Adds the deltas of the listed changes to the delta of those cut off by the cap. If this equals
// totals.delta, cutting the list lost no bytes.
double listed(const part_changes& changes) {
  double sum = changes.not_shown_delta;
  for (const part_change& change : changes.largest) sum += change.delta();
  return sum;
}

TEST(CompareAttribution, ChangesAddUpToTheSectionChanges) {
  build_snapshot base;
  base.has_image = true;
  base.sections = {
      attributed(".text", "program",
                 {{"main", "main.c", 40},
                  {"helper", "main.c", 8},
                  {"old", "old.c", 12}},
                 {{"main.c", "", 48}, {"old.c", "", 12}}),
      attributed(".bss", "memory", {{"buffer", "main.c", 64}},
                 {{"main.c", "", 64}}),
  };
  // A second memory section that the new build drops, so a section that is gone counts as a full
  // negative change.
  base.sections.push_back(base.sections[1]);
  base.sections.back().name = ".gone";
  build_snapshot now = base;
  // The new .text is 76 + 8 + 84 = 168 against 40 + 8 + 12 = 60 before, a change of +108.
  now.sections[0] = attributed(".text", "program",
                               {{"main", "main.c", 76},
                                {"helper", "main.c", 8},
                                {"extra", "extra.c", 84}},
                               {{"main.c", "", 84}, {"extra.c", "", 84}});
  now.sections[1].attributed = false;  // the image did not hold it
  now.sections[1].size = 100;
  now.sections.pop_back();  // .gone removed
  now.sections.push_back(attributed(".rodata", "program",
                                    {{"big_table", "tables.c", 1088}},
                                    {{"tables.c", "", 1088}}));

  // With a cap of 2, the changes are big_table +1088, extra +84, main +36 and old -12. Helper is
  // unchanged.
  const attribution_comparison result = compare_attribution(base, now, 2);
  ASSERT_TRUE(result.available);
  // Program: .text +108, .rodata added +1088.
  EXPECT_EQ(result.program_symbols.totals.delta, 108 + 1088);
  EXPECT_EQ(listed(result.program_symbols), 108 + 1088);
  ASSERT_EQ(result.program_symbols.largest.size(), 2u);
  EXPECT_EQ(result.program_symbols.largest[0].name, "big_table");
  EXPECT_EQ(result.program_symbols.largest[1].name, "extra");
  EXPECT_EQ(result.program_symbols.not_shown, 2u);  // main +36, old -12
  EXPECT_EQ(result.program_files.totals.delta, 108 + 1088);
  // Memory: .bss 64 -> 100 unattributed, .gone -64.
  EXPECT_EQ(result.memory_symbols.totals.delta, 100 - 64 - 64);
  EXPECT_EQ(result.memory_symbols.totals.added_count, 1u);  // [unattributed]
  EXPECT_EQ(result.memory_files.totals.delta, 100 - 64 - 64);
  EXPECT_EQ(listed(result.memory_files), 100 - 64 - 64);

  build_snapshot without_image = base;
  without_image.has_image = false;
  // The new build has no image, so the comparison is not available.
  EXPECT_FALSE(compare_attribution(base, without_image, 2).available);
}

}  // namespace
}  // namespace morvek
