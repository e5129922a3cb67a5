#ifndef MORVEK_MAPFILE_SECTION_LIST_H
#define MORVEK_MAPFILE_SECTION_LIST_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

#include "mapfile/map_section.h"

namespace morvek {

// A list of sections kept sorted by address. Among sections with the same
// address the one inserted last stands first. Insertion takes logarithmic
// time, so lists of millions of sections build quickly.
class section_list {
 public:
  using const_iterator = std::list<map_section>::const_iterator;

  // Inserts a copy of `section` before the first element whose address is
  // greater than or equal to its own, or at the end.
  void insert_by_address(const map_section& section);

  const_iterator begin() const { return sections_.begin(); }
  const_iterator end() const { return sections_.end(); }
  std::size_t size() const { return sections_.size(); }
  bool empty() const { return sections_.empty(); }

 private:
  std::list<map_section> sections_;
  // The first element of each address present in the list.
  std::map<std::uint32_t, std::list<map_section>::iterator> first_at_;
};

}  // namespace morvek

#endif
