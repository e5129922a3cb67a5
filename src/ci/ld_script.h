#ifndef MORVEK_CI_LD_SCRIPT_H
#define MORVEK_CI_LD_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// One region of the MEMORY block of a GNU ld linker script.
struct ld_region {
  std::string name;
  std::string attributes;  // between the parentheses, e.g. "rx", "rw!x"
  std::uint64_t origin = 0;
  std::uint64_t length = 0;
  std::size_t line = 0;  // of its name, from 1
};

// An output section of the SECTIONS block and the regions it goes to.
struct ld_output_section {
  std::string name;         // e.g. ".text"
  std::string region;       // after ">", empty when not given
  std::string load_region;  // after "AT>", empty when not given
};

struct ld_script {
  std::vector<ld_region> regions;
  std::vector<ld_output_section> sections;
};

// Reads the MEMORY block and the output sections of a linker script:
//   FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 1024K
//   RAM (xrw)  : org = 0x20000000 + 0x100, len = 128K - 0x100
// Numbers are decimal, hexadecimal (0x) or octal (leading 0), with an
// optional K, M or G; expressions take +, -, *, /, parentheses and
// ORIGIN(region) and LENGTH(region) of the regions before. /* */ and //
// comments are skipped. False with a message (with the line) when there is
// no MEMORY block or one of its regions cannot be read.
bool parse_ld_script(std::string_view text, ld_script& script,
                     std::string& message);

}  // namespace morvek

#endif
