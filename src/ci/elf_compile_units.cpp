// The compile units of an image, as readelf --debug-dump=info lists them:
//
//   <0><c>: Abbrev Number: 1 (DW_TAG_compile_unit)
//      <1a>   DW_AT_name        : src/tables.c
//      <1e>   DW_AT_comp_dir    : /work/firmware
//      <22>   DW_AT_low_pc      : 0x8000040
//      <26>   DW_AT_high_pc     : 0x54
//
// A unit without a name is taken as "[unnamed unit]"; type units and
// skeleton units hold no code and are skipped.

#include "ci/elf_compile_units.h"

#include <dwarf.h>
#include <elfutils/libdw.h>

#include <memory>

namespace morvek {

namespace {

// Ends the libdw session when the unique_ptr holding it goes out of scope, early returns included.
struct dwarf_closer {
  void operator()(Dwarf* dwarf) const { dwarf_end(dwarf); }
};

std::string unit_file(Dwarf_Die& unit) {
  const char* name = dwarf_diename(&unit);
  if (name == nullptr || *name == '\0') return "[unnamed unit]";
  std::string file = name;
  Dwarf_Attribute attribute;
  const char* directory =
      dwarf_formstring(dwarf_attr(&unit, DW_AT_comp_dir, &attribute));
  // A relative name is joined to the compile directory with one slash between: "src/tables.c"
  // under "/work/firmware" becomes "/work/firmware/src/tables.c". An absolute name, or a unit
  // without a directory, keeps its name as is.
  if (file[0] != '/' && directory != nullptr && *directory != '\0') {
    std::string joined = directory;
    if (joined.back() != '/') joined += '/';
    file = joined + file;
  }
  return file;
}

void add_ranges(Dwarf_Die& unit, image_unit& entry) {
  Dwarf_Addr base = 0;
  Dwarf_Addr start = 0;
  Dwarf_Addr end = 0;
  // dwarf_ranges returns the offset of the next range, 0 at the end or -1 on an error, so either
  // ends the loop. Empty ranges are skipped; starts and ends are pushed together so equal indices
  // form one range.
  for (ptrdiff_t offset = dwarf_ranges(&unit, 0, &base, &start, &end);
       offset > 0; offset = dwarf_ranges(&unit, offset, &base, &start, &end)) {
    if (end > start) {
      entry.range_starts.push_back(start);
      entry.range_ends.push_back(end);
    }
  }
}

bool has_fixed_address(Dwarf_Die& variable, Dwarf_Addr& address) {
  Dwarf_Attribute attribute;
  Dwarf_Op* operations = nullptr;
  std::size_t count = 0;
  // Only a location of exactly one DW_OP_addr counts; a location list, a register or stack
  // location or any longer expression gives no single fixed address.
  if (dwarf_attr(&variable, DW_AT_location, &attribute) == nullptr ||
      dwarf_getlocation(&attribute, &operations, &count) != 0 || count != 1 ||
      operations[0].atom != DW_OP_addr) {
    return false;
  }
  address = operations[0].number;
  return true;
}

// The tags whose children may hold variables with a fixed address.
bool holds_variables(int tag) {
  return tag == DW_TAG_compile_unit || tag == DW_TAG_subprogram ||
         tag == DW_TAG_lexical_block || tag == DW_TAG_namespace ||
         tag == DW_TAG_module;
}

void add_variables(Dwarf_Die& unit, image_unit& entry) {
  // An explicit stack walks the tree depth first without recursion. Only the scopes of
  // holds_variables are pushed, so variables nested under any other tag are not looked for.
  std::vector<Dwarf_Die> open{unit};
  while (!open.empty()) {
    Dwarf_Die parent = open.back();
    open.pop_back();
    Dwarf_Die child;
    // dwarf_child returns nonzero when the entry has no children, which leaves nothing to scan.
    if (dwarf_child(&parent, &child) != 0) continue;
    do {
      const int tag = dwarf_tag(&child);
      Dwarf_Addr address = 0;
      if (tag == DW_TAG_variable && has_fixed_address(child, address)) {
        entry.variables.push_back(address);
      } else if (holds_variables(tag)) {
        open.push_back(child);
      }
    } while (dwarf_siblingof(&child, &child) == 0);
  }
}

}  // namespace

bool read_compile_units(Elf* elf, std::vector<image_unit>& units) {
  units.clear();
  const std::unique_ptr<Dwarf, dwarf_closer> dwarf(
      dwarf_begin_elf(elf, DWARF_C_READ, nullptr));
  if (dwarf == nullptr) return false;
  Dwarf_CU* unit = nullptr;
  Dwarf_Half version = 0;
  std::uint8_t type = 0;
  Dwarf_Die die;
  while (dwarf_get_units(dwarf.get(), unit, &unit, &version, &type, &die,
                         nullptr) == 0) {
    // Type units, skeleton units and any unit whose top entry is not a compile unit are skipped.
    if (type != DW_UT_compile || dwarf_tag(&die) != DW_TAG_compile_unit) {
      continue;
    }
    image_unit entry;
    entry.file = unit_file(die);
    add_ranges(die, entry);
    add_variables(die, entry);
    units.push_back(std::move(entry));
  }
  // Debugging information that holds only skipped units also reports false.
  return !units.empty();
}

}  // namespace morvek
