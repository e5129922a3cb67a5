#include "mapfile/c_map_file_altium.h"

namespace morvek {

bool c_map_file_altium::parse(const c_memory_def*, section_list*,
                              section_list*) {
  return false;
}

}  // namespace morvek
