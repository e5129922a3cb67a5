#ifndef MORVEK_CI_MAP_LISTING_H
#define MORVEK_CI_MAP_LISTING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mapfile/line_pattern.h"

namespace morvek {

// A line of the map shaped like a section line of a section-header
// listing, or, for the Altium map, a line of its memory map table.
struct listing_section {
  std::size_t line = 0;         // counted from 1
  std::size_t name_column = 0;  // from 0: where the name column starts
  std::string text;             // the whole line
  bool taken = false;           // the type's pattern takes the line
  std::string taken_name;       // the name the type's pattern gives
  std::uint32_t size = 0;
  std::uint32_t address = 0;  // as written, before any mask
  std::string attributes;     // the next line, when it is no section line
  // The reader took this line as the attribute line of the section before
  // it, so it never became a section.
  bool lost = false;
  bool wide = false;  // attribute words stand on the section line itself

  // The name column as written, e.g. ".text".
  std::string written_name() const;
};

// What a map file holds, found by reading it as the listing readers do.
struct map_listing {
  std::vector<listing_section> sections;
  bool has_alloc_word = false;  // some line says ALLOC (objdump -h)
  bool is_elf = false;          // the file is an ELF image
  bool is_linker_map = false;   // the linker's -Map file
  bool is_readelf = false;      // readelf -S output
  bool is_altium = false;       // an Altium memory map table
  std::size_t line_count = 0;
  // The Zild stack symbols: the line of the last symbol line of each, 0 when
  // there is none; and the first line that names one without being one.
  std::size_t stack_begin_line = 0;
  std::size_t stack_end_line = 0;
  std::size_t malformed_stack_line = 0;

  // Whether a section occupies memory: its attribute line says ALLOC, or
  // the listing carries no such words at all.
  bool occupies(const listing_section& section) const;
};

// Reads the map at `path`. `pattern` is the section line pattern of the
// type's listing reader, nullptr for the Altium reader. `stack_symbols`
// looks for the Zild stack symbols. False when the file cannot be opened.
bool read_map_listing(const std::string& path, const line_pattern* pattern,
                      bool stack_symbols, map_listing& listing);

}  // namespace morvek

#endif
