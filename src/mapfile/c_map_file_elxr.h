#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_H

#include <cstdint>
#include <string>
#include <vector>

#include "mapfile/c_map_file.h"
#include "mapfile/line_pattern.h"

namespace morvek {

// Reader of section-header listings (type "Orbo"), and the base of the
// listing variants. parse is the one procedure of the family; a variant
// changes it only through line_regex, section_names, address_mask and
// post_process.
class c_map_file_elxr : public c_map_file {
 public:
  using c_map_file::c_map_file;

  bool parse(const c_memory_def* definition, section_list* program_sections,
             section_list* memory_sections) override;

  // The whole-line pattern of a section line: group 2 is the name, groups 3
  // and 4 the hexadecimal size and address. Built on first use, once per
  // class, and kept.
  virtual const line_pattern& line_regex() const;

  // The accepted section names, in the order of the pattern's alternatives.
  virtual const std::vector<std::string>& section_names() const;

  // ANDed with every address column.
  virtual std::uint32_t address_mask() const;
};

}  // namespace morvek

#endif
