#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_ZILD_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_ZILD_H

#include "mapfile/c_map_file_elxr.h"

namespace morvek {

// Listing reader of type "Zild": its own name list, and a post_process that
// adds "rodata" (a copy of ".data"), moves ".data" to ".data_begin" and adds
// "stack" from the __stack_begin/__stack_end symbols of the same file.
class c_map_file_elxr_zild : public c_map_file_elxr {
 public:
  using c_map_file_elxr::c_map_file_elxr;

  bool post_process(std::vector<map_section>* sections) override;
  const std::vector<std::string>& section_names() const override;

  // The symbol lines of the stack bounds, e.g. 'fedf8000 A __stack_begin':
  // "([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+__stack_begin" and the same
  // with "__stack_end". Constants, built on first use.
  static const symbol_pattern& stack_begin_pattern();
  static const symbol_pattern& stack_end_pattern();
};

}  // namespace morvek

#endif
