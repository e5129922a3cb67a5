#ifndef MORVEK_CI_LINT_MEMDEF_H
#define MORVEK_CI_LINT_MEMDEF_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ci/lint_finding.h"
#include "ci/memdef_lines.h"
#include "memdef/c_memory_def.h"
#include "memdef/search_def.h"

namespace morvek {

// A memory definition as lint sees it: the model that Morvek's reader makes
// of the file, and the line of each of its entries and searches.
struct memdef_view {
  std::string path;  // as given
  std::vector<memdef_line> lines;
  c_memory_def definition;  // read by c_memory_def::read
  search_list searches;
  // For each keyword (memdef_keyword order), the position in `lines` of the
  // line of each entry of its list (of each search, for SEARCH).
  std::vector<std::size_t> entry_lines[std::size(kMemdefKeywords)];

  // The line of entry `index` of the list of `keyword`, or nullptr.
  const memdef_line* line_of(memdef_keyword keyword, std::size_t index) const;
  const mem_list& list_of(memdef_keyword keyword) const;
};

// Reads the file at `path` with Morvek's reader and scans its lines. False
// when it cannot be opened.
bool read_memdef_view(const std::string& path, memdef_view& view);

// What the type keyword's reader does with addresses and names, as far as
// the checks need it.
struct map_type_traits {
  std::string keyword;
  bool listing = false;             // a section-header listing reader
  std::uint32_t mask = 0xFFFFFFFF;  // ANDed with every section address
  bool strips_dot = false;          // names are stored without their dot
  // The stack block comes from the __stack_begin and __stack_end symbols,
  // unmasked (Zild): a MEMORY entry above the mask can receive it.
  bool unmasked_stack = false;
};
// The traits of `type`; false when no reader has that keyword.
bool traits_of_type(const std::string& type, map_type_traits& traits);
// The five type keywords, in the order Morvek tests them.
const std::vector<std::string>& type_keywords();

// The number of single-character insertions, deletions and replacements
// that turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// Checks the definition by itself (with the address mask of the type):
// keywords, fields, numbers, ranges, overlaps and searches.
void lint_memdef(const memdef_view& view, const map_type_traits& type,
                 std::vector<lint_finding>& findings);

}  // namespace morvek

#endif
