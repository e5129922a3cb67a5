#include "mapfile/section_list.h"

namespace morvek {

void section_list::insert_by_address(const map_section& section) {
  const auto next = first_at_.lower_bound(section.address);
  const auto position =
      next == first_at_.end() ? sections_.end() : next->second;
  first_at_[section.address] = sections_.insert(position, section);
}

}  // namespace morvek
