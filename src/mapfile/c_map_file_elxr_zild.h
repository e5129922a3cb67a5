#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_ZILD_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_ZILD_H

#include "mapfile/c_map_file_elxr.h"

namespace morvek {

// Listing reader of type "Zild": its own name list, and a post_process that
// adds "rodata" (a copy of ".data"), moves ".data" to ".data_begin" and adds
// "stack" from the __stack_begin/__stack_end symbols of the same file.
class c_map_file_elxr_zild : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;

  bool post_process(std::vector<map_section>* sections) override;
  const std::vector<std::string>& section_names() const override;
};

}  // namespace morvek

#endif
