/*
 * Assigns map sections to memory-definition entries: find_area picks the first entry holding a
 * section, and place_section tries PROGRAM entries before MEMORY entries.
 */
#include "mapfile/placement.h"

#include <cstddef>

namespace morvek {

bool find_area(map_section& section, const mem_list& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const mem_entry& entry = entries[i];
    const std::uint32_t section_end = section.address + section.size;
    // With start 0x1000 and length 0x100, entry_end is 0x1101, so a section of size 0x100 at
    // 0x1000 (end 0x1100) fits but size 0x101 does not.
    const std::uint32_t entry_end = entry.start + entry.length + 1u;
    if (section.address >= entry.start && section.size != 0 &&
        section_end < entry_end) {
      section.area_index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

bool place_section(map_section section, const c_memory_def& definition,
                   section_list* program_sections,
                   section_list* memory_sections) {
  // A section lying in both kinds of entry goes only to program_sections.
  if (program_sections != nullptr &&
      find_area(section, definition.program_list)) {
    program_sections->insert_by_address(section);
    return true;
  }
  if (memory_sections != nullptr &&
      find_area(section, definition.memory_list)) {
    memory_sections->insert_by_address(section);
    return true;
  }
  return false;
}

}  // namespace morvek
