#ifndef MORVEK_CI_ELF_COMPILE_UNITS_H
#define MORVEK_CI_ELF_COMPILE_UNITS_H

#include <vector>

#include "ci/elf_image.h"

struct Elf;

namespace morvek {

// Reads the compile units of the DWARF debugging information of `elf` with
// libdw: each unit's source file, the address ranges of its code
// (DW_AT_low_pc/DW_AT_high_pc or DW_AT_ranges) and the addresses of its
// variables with a fixed address (a DW_AT_location of one DW_OP_addr), in
// the unit and in its functions. False, with `units` empty, when the image
// has no debugging information or libdw cannot read it.
bool read_compile_units(Elf* elf, std::vector<image_unit>& units);

}  // namespace morvek

#endif
