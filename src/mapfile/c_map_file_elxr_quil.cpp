#include "mapfile/c_map_file_elxr_quil.h"

namespace morvek {

const std::vector<std::string>& c_map_file_elxr_quil::section_names() const {
  static const std::vector<std::string> names{"text"};
  return names;
}

}  // namespace morvek
