#include "mapfile/c_map_file_elxr_mem32_unlimited.h"

// Section lines this reader takes (names stored as "sdata", "bss",
// "text.startup"), and one it does not ("$" is no name character):
//   "   4 .sdata      00000040  fedf8000  00012340  2**2"
//   "   5 [.bss] 00000100 fedf9000 x"
//   "   7 .text.startup 00000010 00001000 x"
//   "  10 .text$1 00000010 00001000 x"

namespace morvek {

std::unique_ptr<const line_pattern>
c_map_file_elxr_mem32_unlimited::line_regex() const {
  return std::make_unique<free_names_pattern>();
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
