#include "mapfile/c_map_file_elxr_mem32_unlimited.h"

namespace morvek {

const line_pattern& c_map_file_elxr_mem32_unlimited::line_regex() const {
  static const line_pattern pattern = line_pattern::free_names();
  return pattern;
}
const std::vector<std::string>& c_map_file_elxr_mem32_unlimited::section_names()
    const {
  static const std::vector<std::string> names;
  return names;
}
std::uint32_t c_map_file_elxr_mem32_unlimited::address_mask() const {
  return 0xFFFFFFFF;
}

}  // namespace morvek
