#ifndef MORVEK_CI_INIT_MEMDEF_H
#define MORVEK_CI_INIT_MEMDEF_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ci/elf_image.h"
#include "ci/ld_script.h"
#include "ci/lint_memdef.h"
#include "ci/memdef_lines.h"

namespace morvek {

// One line of the memory definition to write.
struct init_region {
  memdef_keyword keyword = memdef_keyword::memory;  // PROGRAM, MEMORY, EEPROM
  std::string name;  // the region's (or the first section's) name
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::string comment;  // what the line's comment says after the name
};

// What `morvek-ci init` writes, before it is put into the type's terms.
struct init_plan {
  std::string source;       // the file it was made from, as given
  bool from_image = false;  // lengths are what the image uses
  std::vector<init_region> regions;
  // The names of the sections (as the linker writes them, ".text") that
  // lie in the program segments: the searches are made for them.
  std::vector<std::string> rom_names;
};

// The regions of a linker script's MEMORY block: executable or read-only
// regions as PROGRAM, writable ones as MEMORY, a region named like an
// EEPROM as EEPROM. Sections go to the ROM by the region after ">".
init_plan plan_from_ld_script(const ld_script& script,
                              const std::string& source);

// The allocated sections of an image, joined into one entry where sections
// of the same kind lie less than 64 KiB apart: writable ones as MEMORY,
// the others as PROGRAM, ".eeprom" sections as EEPROM.
init_plan plan_from_elf(const std::vector<elf_block>& blocks,
                        const std::string& source);

// Writes the memory definition of `plan` for the reader of `type`:
// addresses as that reader sees them (ANDed with its mask), and searches for
// the usual code and constant sections among plan.rom_names, named as the
// reader stores them. Returns the warnings, which the file holds as
// comments too: entries that fall together under the mask.
std::vector<std::string> write_memory_definition(const init_plan& plan,
                                                 const map_type_traits& type,
                                                 std::ostream& out);

}  // namespace morvek

#endif
