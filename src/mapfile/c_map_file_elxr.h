#ifndef MORVEK_MAPFILE_C_MAP_FILE_ELXR_H
#define MORVEK_MAPFILE_C_MAP_FILE_ELXR_H

#include <cstdint>
#include <memory>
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

  // The whole-line pattern of a section line, built anew on each call:
  // parse asks for it once, when it starts, and matches every line of its
  // main loop against it (never an attribute line). Contract for every
  // override: on a match group 2 is the name, and groups 3 and 4 are
  // hexadecimal digits, the size and the address. The default is the
  // listed_names_pattern of section_names(); a variant whose section lines
  // have another shape returns its own pattern, hand-written or a
  // regex_pattern.
  virtual std::unique_ptr<const line_pattern> line_regex() const;

  // The accepted section names, in the order of the pattern's alternatives.
  // Only the default line_regex reads them.
  virtual const std::vector<std::string>& section_names() const;

  // ANDed with every address column.
  virtual std::uint32_t address_mask() const;

 private:
  struct read_drop;

  // The main loop: every section line of the file with its attribute line.
  // Appends the sections it takes to `sections`, in file order, and, when
  // `left_out` is given, those it leaves out to `left_out`.
  void read_sections(std::vector<map_section>& sections,
                     std::vector<read_drop>* left_out);

  // Tells the audit of the sections that reading left out and of those that
  // placement did not keep (`placed` is false), merged in file order.
  void tell_audit_in_file_order(const std::vector<read_drop>& left_out,
                                const std::vector<map_section>& sections,
                                const std::vector<bool>& placed);
};

}  // namespace morvek

#endif
