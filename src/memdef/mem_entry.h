#ifndef MORVEK_MEMDEF_MEM_ENTRY_H
#define MORVEK_MEMDEF_MEM_ENTRY_H

#include <cstdint>
#include <vector>

namespace morvek {

// One address range of the memory definition, as written: never validated,
// a length of 0 and ranges past 0xFFFFFFFF occur.
struct mem_entry {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

using mem_list = std::vector<mem_entry>;

inline bool operator==(const mem_entry& a, const mem_entry& b) {
  return a.start == b.start && a.length == b.length;
}

}  // namespace morvek

#endif
