#ifndef MORVEK_MAPFILE_PLACEMENT_H
#define MORVEK_MAPFILE_PLACEMENT_H

#include "mapfile/map_section.h"
#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"
#include "memdef/mem_entry.h"

namespace morvek {

// True when `section` lies in an entry of `entries`: it starts at or after
// the entry's start, its size is not 0, and address + size does not pass
// start + length (sums modulo 2^32). The first such entry wins; its position
// goes into area_index. On false area_index is left unchanged.
bool find_area(map_section& section, const mem_list& entries);

// Adds `section` to `program_sections` with insert_by_address when it lies
// in a PROGRAM entry, else to `memory_sections` when it lies in a MEMORY
// entry, else drops it; area_index is set in the copy that is added. An
// absent list is skipped. Returns true when the section was kept. The lists
// take their address order when they are arranged (see section_list).
bool place_section(map_section section, const c_memory_def& definition,
                   section_list* program_sections,
                   section_list* memory_sections);

}  // namespace morvek

#endif
