#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_QUIL_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_QUIL_H

#include "mapfile/c_map_file_elxr.h"

namespace morvek {

// Listing reader of type "Quil": the elxr reader with its own name list.
class c_map_file_elxr_quil : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;

  const std::vector<std::string>& section_names() const override;
};

}  // namespace morvek

#endif
