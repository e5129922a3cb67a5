#include "mapfile/c_map_file_elxr_zild.h"

namespace morvek {

const std::vector<std::string>& c_map_file_elxr_zild::section_names() const {
  static const std::vector<std::string> names{"text"};
  return names;
}

}  // namespace morvek

namespace morvek {
bool c_map_file_elxr_zild::post_process(std::vector<map_section>*) {
  return false;
}
}  // namespace morvek
