#ifndef MORVEK_CI_SNAPSHOT_H
#define MORVEK_CI_SNAPSHOT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ci/snapshot_audit.h"

namespace morvek {

// Used and total bytes of RAM, ROM or one program segment, and the percent
// the report prints (not a number where the document has null).
struct usage_figures {
  double total = 0;
  double used = 0;
  double percent = 0;
};

// A search's text without its final blanks: how budgets and comparisons name
// a search (the report prints each search's text with one final blank).
std::string_view search_name(std::string_view text);

struct search_figures {
  std::string text;  // as the report prints it
  double total = 0;
  double share = 0;  // of ROM used; not a number where the document has null

  // The search as a part of the ROM used, `rom_used` bytes.
  usage_figures of_rom(double rom_used) const {
    return {rom_used, total, share};
  }
};

// One symbol or source file of a section, and its bytes there.
struct part_figures {
  std::string name;  // the symbol's name, or the file
  std::string file;  // a symbol's file; empty for a file or the remainder
  double size = 0;
};

struct section_figures {
  std::string name;
  std::string list;  // "program" or "memory"
  std::int64_t area_index = 0;
  double size = 0;  // as the map gives it: bits when bit_flag is 1
  bool bits = false;
  double bytes() const { return bits ? size / 8 : size; }
  // From an export with an image: the section's symbols and files; false
  // when the image did not hold the section.
  bool attributed = false;
  std::vector<part_figures> symbols;
  std::vector<part_figures> files;
};

// What compare and check read from an export document.
struct build_snapshot {
  std::string document;  // the path it was read from
  std::string type;
  std::string map;
  // False for the document of a map in which the reader placed no section
  // ("status": "no_sections"): its figures are those of empty lists.
  bool has_sections = true;
  usage_figures ram;
  usage_figures rom;
  std::vector<usage_figures> segments;  // by index
  std::vector<search_figures> searches;
  std::vector<section_figures> sections;  // placed sections, report order
  bool has_image = false;  // exported with --elf: sections know symbols
  audit_figures audit;
};

// Fills `snapshot` from an export document of schema 1. False with a
// one-line `message` naming the first field that is missing or of the wrong
// kind.
bool snapshot_from_document(const nlohmann::json& document,
                            build_snapshot& snapshot, std::string& message);

// Reads the JSON document at `path`. False with a one-line `message` naming
// the file when it cannot be read or is no JSON.
bool read_document(const std::string& path, nlohmann::json& document,
                   std::string& message);

// Reads the export document at `path`. False with a one-line `message`
// naming the file when it cannot be read, is no JSON or no export document.
// When `document` is given, it receives the document as read.
bool read_snapshot(const std::string& path, build_snapshot& snapshot,
                   std::string& message, nlohmann::json* document = nullptr);

}  // namespace morvek

#endif
