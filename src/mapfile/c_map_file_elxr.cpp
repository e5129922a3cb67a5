#include "mapfile/c_map_file_elxr.h"

namespace morvek {

bool c_map_file_elxr::parse(const c_memory_def*, section_list*, section_list*) {
  return false;
}
const line_pattern& c_map_file_elxr::line_regex() const {
  static const line_pattern pattern =
      line_pattern::listed_names(section_names());
  return pattern;
}
const std::vector<std::string>& c_map_file_elxr::section_names() const {
  static const std::vector<std::string> names{"text"};
  return names;
}
std::uint32_t c_map_file_elxr::address_mask() const { return 0x03FFFFFF; }

}  // namespace morvek
