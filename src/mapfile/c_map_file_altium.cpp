// The memory map table at the head of an Altium linker map. Accepted:
//
//   Memory map of program "vexa_app"
//   ...three header lines, whatever they hold...
//   vectors ....................... 000000                000100  CODE  ROM
//   flags.bit ..................... F80000                000013  BIT  BIT
//
// The name runs up to the first dot, the start address sits in columns 32-37
// and the size in columns 54-59. A line without "..." is not a section line:
//
//   Name                            Start                 Size

#include "mapfile/c_map_file_altium.h"

#include <string>

#include "common/hex_number.h"
#include "common/text.h"
#include "mapfile/placement.h"

namespace morvek {

namespace {

constexpr std::size_t kStartColumn = 32;
constexpr std::size_t kSizeColumn = 54;
constexpr std::size_t kFieldWidth = 6;

// The field of kFieldWidth characters at `column`, cut short at the end of
// the line; a line that ends before the column has no digits there, so the
// field reads as 0.
std::uint32_t column_value(std::string_view line, std::size_t column) {
  if (column >= line.size()) return 0;
  return hex_value(line.substr(column, kFieldWidth));
}

// Builds the record of one table line; false when the line is no section
// line.
bool read_section_line(std::string_view line, map_section& section) {
  if (!contains(line, "...")) return false;
  // A register bank keeps its "Reg." prefix in the name.
  const std::size_t search_start = contains(line, "Reg.") ? 4 : 0;
  std::size_t name_end = line.find('.', search_start);
  if (name_end == std::string_view::npos) name_end = line.size();
  if (name_end == 0) return false;
  section.name = std::string(line.substr(0, name_end));
  section.address = column_value(line, kStartColumn);
  section.size = column_value(line, kSizeColumn);
  section.bit_flag = contains(line, "BIT  BIT") ? 1 : 0;
  return true;
}

}  // namespace

bool c_map_file_altium::parse(const c_memory_def* definition,
                              section_list* program_sections,
                              section_list* memory_sections) {
  if (!opened() || definition == nullptr) return false;

  std::string_view line;
  if (!file.next(line, kMaxTableLineLength) || !contains(line, "Memory map")) {
    return false;
  }
  for (int skipped = 0; skipped < 3; ++skipped) {
    if (!file.next(line, kMaxTableLineLength)) break;
  }

  // Empty lines are lines of the table too; the symbol table that follows
  // "Number of symbols" is never read.
  while (file.next(line, kMaxTableLineLength)) {
    if (contains(line, "Number of symbols")) break;
    map_section section;
    if (read_section_line(line, section) &&
        !place_section(section, *definition, program_sections,
                       memory_sections)) {
      tell_audit_unplaced(section);
    }
  }

  // Reserved ranges count as program, and only where a segment holds them.
  if (program_sections != nullptr) {
    const mem_list& reserved = definition->reserved_list;
    for (std::size_t i = 0; i < reserved.size(); ++i) {
      map_section section;
      section.address = reserved[i].start;
      section.size = reserved[i].length;
      section.name = "RESERVED" + std::to_string(i);
      if (find_area(section, definition->program_list)) {
        program_sections->insert_by_address(section);
      } else {
        tell_audit_unplaced(section);
      }
    }
  }

  return arrange_results(program_sections, memory_sections);
}

}  // namespace morvek
