/*
 * Reads a map file into a map_listing in one pass. Every line, empty ones included, may set the
 * format flags and the stack symbol lines, and each non-empty line is then sorted. Without a
 * pattern, lines holding "..." become taken sections. With one, a two-state walk records taken
 * sections with the line after each as their attributes, untaken section-shaped lines with any
 * attribute line right after them, and the section-shaped lines a taken section swallows, marked
 * lost; occupies later judges sections from their attribute text.
 */
#include "ci/map_listing.h"

#include <string_view>

#include "common/char_class.h"
#include "common/hex_number.h"
#include "common/line_reader.h"
#include "common/text.h"
#include "mapfile/c_map_file.h"
#include "mapfile/c_map_file_elxr_zild.h"

// The listing as the reader walks it: a line its pattern takes is a
// section, and the next non-empty line is its attribute line, whatever it
// holds; the wide format of objdump puts the attributes on the section line,
// so there the next section line is eaten:
//   "  0 .isr_vector   00000188  08000000  08000000  00010000  2**2"
//   "                  CONTENTS, ALLOC, LOAD, READONLY, DATA"
//   "  1 .text 00000f30  08000188  08000188  00010188  2**2  CONTENTS, ALLOC"

namespace morvek {

namespace {


// Skips leading blanks, the section number and the blanks after it: "  0 .isr_vector" gives 4, and
// "  .text", having no number, gives 2.
std::size_t name_column(std::string_view line) {
  std::size_t column = 0;
  while (column < line.size() && is_space(line[column])) ++column;
  while (column < line.size() && is_digit(line[column])) ++column;
  while (column < line.size() && is_space(line[column])) ++column;
  return column;
}

listing_section section_of(std::size_t number, std::string_view line,
                           const line_groups& groups) {
  listing_section section;
  section.line = number;
  section.text = std::string(line);
  section.name_column = name_column(line);
  section.size = hex_value(groups[3]);
  section.address = hex_value(groups[4]);
  section.wide =
      contains(groups[5], "CONTENTS") || contains(groups[5], "ALLOC");
  return section;
}

}  // namespace

std::string listing_section::written_name() const {
  std::size_t end = name_column;
  while (end < text.size() && !is_space(text[end])) ++end;
  return text.substr(name_column, end - name_column);
}

// A wide section is judged from its own line only; otherwise a listing with no ALLOC anywhere, or
// a section that never got an attribute line, counts as occupying.
bool map_listing::occupies(const listing_section& section) const {
  if (section.wide) return contains(section.text, "ALLOC");
  return !has_alloc_word || section.attributes.empty() ||
         contains(section.attributes, "ALLOC") ||
         (section.wide && contains(section.text, "ALLOC"));
}

bool read_map_listing(const std::string& path, const line_pattern* pattern,
                      bool stack_symbols, map_listing& listing) {
  line_reader file;
  if (!file.open(path)) return false;
  const free_names_pattern any_name;
  const symbol_pattern& stack_begin =
      c_map_file_elxr_zild::stack_begin_pattern();
  const symbol_pattern& stack_end = c_map_file_elxr_zild::stack_end_pattern();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t waiting = kNone;   // a taken section before its attribute line
  std::size_t unlisted = kNone;  // a section line the pattern does not take
  std::string_view line;
  line_groups groups;
  std::size_t number = 0;
  while (file.next(line, c_map_file::kMaxReadLineLength)) {
    ++number;
    // Only the first line is checked for the ELF magic, but the other flags may be set by any
    // line, so several of them can hold at once.
    if (number == 1 && line.substr(0, 4) ==
                           "\x7f"
                           "ELF")
      listing.is_elf = true;
    if (line == "Memory Configuration" ||
        line.substr(0, 28) == "Linker script and memory map") {
      listing.is_linker_map = true;
    }
    if (line.substr(0, 16) == "Section Headers:") listing.is_readelf = true;
    if (line.substr(0, 14) == "Memory map of ") listing.is_altium = true;
    if (contains(line, "ALLOC")) listing.has_alloc_word = true;
    // A later match overwrites an earlier one, so the last begin and end lines win, while only the
    // first malformed mention is kept.
    if (stack_symbols && contains(line, "__stack_")) {
      if (stack_begin.match(line, groups)) {
        listing.stack_begin_line = number;
      } else if (stack_end.match(line, groups)) {
        listing.stack_end_line = number;
      } else if (listing.malformed_stack_line == 0 &&
                 (contains(line, "__stack_begin") ||
                  contains(line, "__stack_end"))) {
        listing.malformed_stack_line = number;
      }
    }
    if (line.empty()) continue;

    if (pattern == nullptr) {
      if (contains(line, "...")) {
        listing_section section;
        section.line = number;
        section.text = std::string(line);
        section.taken = true;
        listing.sections.push_back(std::move(section));
      }
      continue;
    }
    // The line after a taken section is consumed as its attributes even when it looks like a
    // section; such a line is recorded untaken and lost, and never waits for attributes itself.
    if (waiting != kNone) {
      listing.sections[waiting].attributes = std::string(line);
      waiting = kNone;
      if (any_name.match(line, groups)) {
        listing.sections.push_back(section_of(number, line, groups));
        listing.sections.back().lost = true;
      }
      continue;
    }
    // Clearing unlisted keeps an earlier untaken section from taking a line after this one as its
    // attributes.
    if (pattern->match(line, groups)) {
      listing.sections.push_back(section_of(number, line, groups));
      listing.sections.back().taken = true;
      listing.sections.back().taken_name = std::string(groups[2]);
      waiting = listing.sections.size() - 1;
      unlisted = kNone;
    } else if (any_name.match(line, groups)) {
      listing.sections.push_back(section_of(number, line, groups));
      unlisted = listing.sections.size() - 1;
    } else if (unlisted != kNone) {
      listing.sections[unlisted].attributes = std::string(line);
      unlisted = kNone;
    }
  }
  // Empty lines are counted too.
  listing.line_count = number;
  return true;
}

}  // namespace morvek
