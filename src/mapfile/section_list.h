#ifndef MORVEK_MAPFILE_SECTION_LIST_H
#define MORVEK_MAPFILE_SECTION_LIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfile/map_section.h"

namespace morvek {

// One result list of the map readers: the sections in address order, and
// among sections with the same address the one inserted last first. The
// list takes that order in one step, arrange, after its sections are
// inserted: each reader arranges its lists as the last step of parse, and
// whoever fills a list by hand arranges it before reading it. Insertion is
// constant time and arranging sorts once, so lists of millions of sections
// build quickly.
class section_list {
 public:
  using const_iterator = std::vector<map_section>::const_iterator;

  // Adds a copy of `section`. Its place in address order is taken when the
  // list is arranged; until then the list is not arranged.
  void insert_by_address(const map_section& section);

  // Puts every section in its place (see above). The sections inserted
  // since the last arrange count as inserted after all the others.
  void arrange();

  // True when every section is in its place: after arrange, and for an
  // empty list.
  bool arranged() const { return arranged_count_ == sections_.size(); }

  // Only for an arranged list: reading one that is not arranged is a
  // programming error, which debug builds stop at.
  const_iterator begin() const;
  const_iterator end() const;

  std::size_t size() const { return sections_.size(); }
  bool empty() const { return sections_.empty(); }

 private:
  // The first arranged_count_ sections are in their places, the ones after
  // them in insertion order.
  std::vector<map_section> sections_;
  std::size_t arranged_count_ = 0;
};

}  // namespace morvek

#endif
