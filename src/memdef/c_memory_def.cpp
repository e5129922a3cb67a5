#include "memdef/c_memory_def.h"

namespace morvek {

bool c_memory_def::read(const std::string& /*path*/,
                        search_list& /*searches*/) {
  return false;
}

mem_entry c_memory_def::program_at(std::uint32_t index) const {
  return index < program_list.size() ? program_list[index] : mem_entry{};
}

std::uint32_t c_memory_def::total_length(const mem_list& list) {
  std::uint32_t sum = 0;
  for (const mem_entry& entry : list) sum += entry.length;
  return sum;
}

}  // namespace morvek
