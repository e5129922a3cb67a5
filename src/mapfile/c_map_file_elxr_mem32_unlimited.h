#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_MEM32_UNLIMITED_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_MEM32_UNLIMITED_H

#include "mapfile/c_map_file_elxr.h"

namespace morvek {

// Listing reader of type "Orbo_mem32_unlimited": any name of letters,
// digits, "_" and "." (stored without its first dot), full 32-bit addresses.
class c_map_file_elxr_mem32_unlimited : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;

  std::unique_ptr<const line_pattern> line_regex() const override;
  const std::vector<std::string>& section_names() const override;
  std::uint32_t address_mask() const override;
};

}  // namespace morvek

#endif
