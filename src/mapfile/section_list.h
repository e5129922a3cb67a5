#ifndef MORVEK_MAPFILE_SECTION_LIST_H
#define MORVEK_MAPFILE_SECTION_LIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfile/map_section.h"

namespace morvek {

// A list of sections kept in address order. Among sections with the same
// address the one inserted last stands first. Insertion is constant time;
// the order is established once, when the list is first read after an
// insertion, so lists of millions of sections build quickly.
class section_list {
 public:
  using const_iterator = std::vector<map_section>::const_iterator;

  // Inserts a copy of `section` before the first element whose address is
  // greater than or equal to its own, or at the end.
  void insert_by_address(const map_section& section);

  const_iterator begin() const;
  const_iterator end() const;
  std::size_t size() const { return sections_.size(); }
  bool empty() const { return sections_.empty(); }

 private:
  void arrange() const;

  // The first arranged_count_ sections are in list order; the ones after
  // them in insertion order, until arrange() merges them in.
  mutable std::vector<map_section> sections_;
  mutable std::size_t arranged_count_ = 0;
};

}  // namespace morvek

#endif
