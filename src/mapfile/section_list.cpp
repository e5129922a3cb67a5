#include "mapfile/section_list.h"

#include <algorithm>
#include <cassert>

namespace morvek {

namespace {

// Reverses every run of equal addresses in [first, last).
void reverse_equal_runs(std::vector<map_section>::iterator first,
                        std::vector<map_section>::iterator last) {
  while (first != last) {
    const std::uint32_t address = first->address;
    const auto run_end = std::find_if(first, last, [&](const map_section& s) {
      return s.address != address;
    });
    std::reverse(first, run_end);
    first = run_end;
  }
}

}  // namespace

void section_list::insert_by_address(const map_section& section) {
  sections_.push_back(section);
}

void section_list::arrange() {
  if (arranged()) return;
  const auto arranged_end =
      sections_.begin() + static_cast<std::ptrdiff_t>(arranged_count_);
  // Back to insertion order among equal addresses, then sorted by address
  // (a stable sort keeps that order), then each run of equal addresses
  // reversed: the section inserted last stands first.
  reverse_equal_runs(sections_.begin(), arranged_end);
  std::stable_sort(sections_.begin(), sections_.end(),
                   [](const map_section& a, const map_section& b) {
                     return a.address < b.address;
                   });
  reverse_equal_runs(sections_.begin(), sections_.end());
  arranged_count_ = sections_.size();
}

section_list::const_iterator section_list::begin() const {
  assert(arranged() && "arrange the section list before reading it");
  return sections_.cbegin();
}

section_list::const_iterator section_list::end() const {
  assert(arranged() && "arrange the section list before reading it");
  return sections_.cend();
}

}  // namespace morvek
