#ifndef MORVEK_MAPFILE_C_MAP_FILE_ALTIUM_H
#define MORVEK_MAPFILE_C_MAP_FILE_ALTIUM_H

#include "mapfile/c_map_file.h"

namespace morvek {

// Reader of Altium linker map files (type "Vexa"): the memory map table at
// the head of the file, fixed columns, bit sections, and one record per
// RESERVED entry of the memory definition.
class c_map_file_altium : public c_map_file {
 public:
  using c_map_file::c_map_file;

  bool parse(const c_memory_def* definition, section_list* program_sections,
             section_list* memory_sections) override;

  // Every line this reader sees holds at most this many characters; the
  // rest of a longer line is skipped.
  static constexpr std::size_t kMaxTableLineLength = 511;
};

}  // namespace morvek

#endif
