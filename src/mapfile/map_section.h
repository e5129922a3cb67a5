#ifndef MORVEK_MAPFILE_MAP_SECTION_H
#define MORVEK_MAPFILE_MAP_SECTION_H

#include <cstdint>
#include <string>

namespace morvek {

// One section of the linked image, or one block made from the memory
// definition (EXTERN or RESERVED entries).
struct map_section {
  std::uint32_t address = 0;
  std::uint32_t size = 0;        // bytes, or bits when bit_flag is 1
  std::int32_t area_index = -1;  // entry that holds it; -1 until placed
  std::string name;
  std::int32_t bit_flag = 0;
};

}  // namespace morvek

#endif
