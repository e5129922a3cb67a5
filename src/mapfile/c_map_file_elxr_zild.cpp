#include "mapfile/c_map_file_elxr_zild.h"

#include <cstddef>
#include <string_view>

#include "common/hex_number.h"

// Lines this reader takes: section lines of its names, and in its second
// pass the stack symbols of an nm-style table:
//   "  3 .data_begin 00000000  20000000  20000000  00010000  2**0"
//   "20000000 A __stack_begin"
//   "20001000 A __stack_end"
// A symbol line with anything around it is not taken:
//   " 20000000 A __stack_begin"

namespace morvek {

const std::vector<std::string>& c_map_file_elxr_zild::section_names() const {
  static const std::vector<std::string> names{
      "bsct",    "ubsct",    "share",  "data_begin", "data",     "bss",
      "NoClear", "MY_STACK", "eeprom", "OptBytes",   "OptByTMU", "OptByBL",
      "vector",  "PBL",      "const",  "text",       "ISR",      "STARTUPFUNC",
      "CfgId",   "Reserved", "init",
  };
  return names;
}

const symbol_pattern& c_map_file_elxr_zild::stack_begin_pattern() {
  static const symbol_pattern pattern("__stack_begin");
  return pattern;
}

const symbol_pattern& c_map_file_elxr_zild::stack_end_pattern() {
  static const symbol_pattern pattern("__stack_end");
  return pattern;
}

bool c_map_file_elxr_zild::post_process(std::vector<map_section>* sections) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t data = kNone;
  std::size_t data_begin = kNone;
  for (std::size_t i = 0; i < sections->size(); ++i) {
    const std::string& name = (*sections)[i].name;
    if (data == kNone && name == ".data") data = i;
    if (data_begin == kNone && name == ".data_begin") data_begin = i;
  }
  if (data == kNone || data_begin == kNone) return false;

  // ".data" as the map places it is the initial values in ROM; the section
  // itself lives where ".data_begin" is.
  map_section rodata = (*sections)[data];
  rodata.name = "rodata";
  sections->push_back(std::move(rodata));
  (*sections)[data].address = (*sections)[data_begin].address;

  if (!reopen()) return false;
  std::uint32_t stack_begin = 0;
  std::uint32_t stack_end = 0;
  std::string_view line;
  line_groups groups;
  while (read_line(line)) {
    if (stack_begin_pattern().match(line, groups)) {
      stack_begin = hex_value(groups[1]);
    }
    if (stack_end_pattern().match(line, groups)) {
      stack_end = hex_value(groups[1]);
    }
  }
  const std::uint32_t stack_size = stack_end - stack_begin;
  if (stack_size != 0) {
    map_section stack;
    stack.address = stack_begin;
    stack.size = stack_size;
    stack.name = "stack";
    sections->push_back(std::move(stack));
  }
  return true;
}

}  // namespace morvek
