#ifndef MORVEK_CI_MEMORY_PICTURE_H
#define MORVEK_CI_MEMORY_PICTURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvek {

// What the pictures of a build draw, read from its export document: the
// entries of the memory definition, the placed sections with the search
// that claims each, the sections that lie outside every entry, and the
// overlapping entries. The figures (RAM, ROM, segments, searches) are not
// copied here: the pages read them from the document itself, so that every
// number shown is the document's.

// The lists of the memory definition, in the document's order.
enum class entry_list { program, memory, eeprom, reserved, extern_block };
const char* entry_list_keyword(entry_list list);  // "PROGRAM", ..., "EXTERN"

struct picture_entry {
  entry_list list = entry_list::program;
  std::size_t index = 0;  // within its list
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::uint64_t end() const { return start + length; }
};

// A part of a section that the image names: a symbol or a file.
struct section_part {
  std::string name;
  double size = 0;
};

struct picture_section {
  std::size_t index = 0;  // position in the document's sections
  std::string name;
  std::uint64_t address = 0;
  double size = 0;  // as the map gives it: bits when `bits`
  bool bits = false;
  bool program = true;  // else a RAM section
  std::size_t area_index = 0;
  int claimed_by = -1;   // the claiming search, -1 for none
  bool outside = false;  // dropped: no entry holds it
  bool has_symbols = false;
  std::vector<section_part> symbols;
  bool has_files = false;
  std::vector<section_part> files;
  double bytes() const { return bits ? size / 8 : size; }
};

// Two entries that share the addresses [start, end).
struct picture_overlap {
  entry_list first_list = entry_list::program;
  std::size_t first_index = 0;
  entry_list second_list = entry_list::program;
  std::size_t second_index = 0;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

struct memory_picture {
  std::vector<picture_entry> program;
  std::vector<picture_entry> memory;
  std::vector<picture_entry> eeprom;
  std::vector<picture_entry> reserved;
  std::vector<picture_entry> extern_blocks;
  std::vector<picture_section> sections;  // report order
  // Sections the reader dropped because no entry holds them (index: their
  // position among the audit's dropped sections).
  std::vector<picture_section> outside;
  std::vector<std::string> searches;  // their texts, as the report prints
  std::vector<picture_overlap> overlaps;
  bool has_symbols = false;  // some section names its symbols
  bool has_files = false;    // some section names its files
};

// Reads the picture of the export document `document` (schema 1). False
// with a one-line `message` naming the first field that is missing or of
// the wrong kind. A section's "symbols" and "files", which only a document
// made with an image has, may be absent or null.
bool read_memory_picture(const nlohmann::json& document,
                         memory_picture& picture, std::string& message);

}  // namespace morvek

#endif
