#ifndef MORVEK_CI_COMPARISON_H
#define MORVEK_CI_COMPARISON_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/attribution_comparison.h"
#include "ci/list_change.h"
#include "ci/snapshot.h"

namespace morvek {

// One figure in both builds: RAM, ROM, a program segment or a search. A
// figure absent from a build counts 0 bytes there, and its percent is not a
// number.
struct figure_change {
  std::string label;   // "RAM", "ROM", "segment 1", "search"
  std::string search;  // a search's text, without its final blank
  bool in_base = false;
  bool in_new = false;
  double before = 0;  // used bytes
  double after = 0;
  double percent_before = 0;  // percent used; for a search its ROM share
  double percent_after = 0;
  double delta() const { return after - before; }
  // The change in percent of the base build's bytes; not a number when
  // those are 0 (or the base build lacks the figure).
  double change_percent() const;
  // The change of the percent in percentage points; not a number when either
  // percent is. For a search, its share of ROM used moves with every other
  // search: it may fall while the search grows.
  double points() const { return percent_after - percent_before; }
};

// A placed section whose size differs between the builds, or that only one
// of them has. Sections are told apart by list, area, name and, among
// sections of the same name in one area, their order.
struct section_change {
  std::string name;
  std::string list;  // "program" or "memory"
  std::int64_t area_index = 0;
  bool in_base = false;
  bool in_new = false;
  double before = 0;  // bytes (bit sections count an eighth per bit)
  double after = 0;
  // The section's position in each build's sections, npos where it is not
  // in that build.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t base_index = npos;
  std::size_t new_index = npos;
  double delta() const { return after - before; }
  const char* kind() const;  // "grown", "shrunk", "added" or "removed"
};

// A section of the base build and the same section of the new one; either
// is nullptr when that build lacks it.
struct section_pair {
  const section_figures* before = nullptr;
  const section_figures* after = nullptr;
};

// Pairs the placed sections of two builds by list, area, name and, among
// sections of the same name in one area, their order: the new build's
// sections in its order, then those only the base build has.
std::vector<section_pair> pair_sections(const build_snapshot& base,
                                        const build_snapshot& now);

struct build_comparison {
  std::string base_document, new_document;
  std::string base_map, new_map;
  figure_change ram;
  figure_change rom;
  std::vector<figure_change> segments;  // by index
  // The new build's searches in its order, then those only the base has.
  // Searches are told apart by their text.
  std::vector<figure_change> searches;
  // Largest change first; equal changes in the new build's report order,
  // removed sections after them in the base build's order.
  std::vector<section_change> sections;
  list_change program;  // explains the ROM change
  list_change memory;   // explains the RAM change
  // The symbols and files that changed, the `top` largest changes of each
  // list; available when both builds were exported with their images.
  attribution_comparison attribution;
};

build_comparison compare_builds(const build_snapshot& base,
                                const build_snapshot& now,
                                std::size_t top = kDefaultTop);

}  // namespace morvek

#endif
