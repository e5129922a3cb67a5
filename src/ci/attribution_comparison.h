#ifndef MORVEK_CI_ATTRIBUTION_COMPARISON_H
#define MORVEK_CI_ATTRIBUTION_COMPARISON_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/list_change.h"
#include "ci/snapshot.h"

namespace morvek {

// How many of the largest symbol and file changes compare shows by default.
constexpr std::size_t kDefaultTop = 10;

// The bytes of a section that one build could not attribute (its image did
// not hold the section), counted as one symbol and one file.
extern const char* const kUnattributed;  // "[unattributed]"

// A symbol (in one section) or a source file (in one list) whose bytes
// differ between the builds, or that only one of them has.
struct part_change {
  std::string name;             // the symbol, or the file
  std::string file;             // a symbol's file; empty for a file
  std::string section;          // a symbol's section; empty for a file
  std::string list;             // "program" or "memory"
  std::int64_t area_index = 0;  // a symbol's section's area
  bool in_base = false;
  bool in_new = false;
  double before = 0;
  double after = 0;
  double delta() const { return after - before; }
  const char* kind() const;  // "grown", "shrunk", "added" or "removed"
};

// The changes of one list's symbols or files: how all of them add up (to
// the list's section change), the largest of them, and the rest.
struct part_changes {
  list_change totals;
  std::vector<part_change> largest;  // largest change first
  std::size_t not_shown = 0;
  double not_shown_delta = 0;
};

struct attribution_comparison {
  bool available = false;  // both builds were exported with their images
  std::size_t top = kDefaultTop;
  part_changes program_symbols, memory_symbols;
  part_changes program_files, memory_files;
};

// Compares the symbols and files of the sections that pair_sections pairs.
// Symbols pair by section, name, file and order; files by list and name,
// their bytes added up over the list's sections. A section that is in one
// build only, or that one build could not attribute, counts whole in that
// build (as kUnattributed where not attributed), so each list's symbol and
// file changes add up to its section change.
attribution_comparison compare_attribution(const build_snapshot& base,
                                           const build_snapshot& now,
                                           std::size_t top);

}  // namespace morvek

#endif
