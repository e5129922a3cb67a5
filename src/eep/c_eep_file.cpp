#include "eep/c_eep_file.h"

namespace morvek {

bool c_eep_file::parse(const c_memory_def*, section_list*, section_list*) {
  return false;
}
bool c_eep_file::read_sizes(eep_sizes& sizes, std::ostream&) {
  sizes = eep_sizes{};
  return false;
}

}  // namespace morvek
