/*
 * Pairs each section placed from a map with a section of the ELF image, by the rules of the map
 * type's reader. type_rules asks that reader how it would store an image section's name and
 * address, so image sections are keyed the way the map keys its own. matcher indexes the image
 * sections by that key and marks each one used when it is taken, so no image section serves two
 * placed sections. match_image runs it over the program sections and then the memory sections,
 * giving one range each. It then lists the image sections no one took and the sections loaded at
 * an address other than their run address.
 */
#include "ci/image_matching.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/map_reader_factory.h"
#include "mapfile/placement.h"

namespace morvek {

// These are the reason texts written into the audit.
const char* unmatched_reason_name(unmatched_reason reason) {
  switch (reason) {
    case unmatched_reason::not_in_image:
      return "not_in_image";
    case unmatched_reason::size_differs:
      return "size_differs";
    case unmatched_reason::bit_section:
      return "bit_section";
    case unmatched_reason::definition_block:
      return "definition_block";
  }
  return "unknown";
}

namespace {

// The value of the marker symbol `name`; false when the image has none.
bool find_marker(const elf_image& image, const std::string& name,
                 std::uint64_t& value) {
  // The first marker with this name is the one used.
  for (const auto& marker : image.markers) {
    if (marker.first == name) {
      value = marker.second;
      return true;
    }
  }
  return false;
}

// Only Zild images are read with these markers; image_markers asks for them.
const char* const kStackBegin = "__stack_begin";
const char* const kStackEnd = "__stack_end";

// How the type's reader names and addresses the sections it reads. The
// listing readers are asked themselves: their line pattern stores the name
// (the unlimited type without its first dot), their mask cuts the address.
// The Altium reader cuts a name at its first dot and keeps the blanks
// before it, and takes addresses whole.
class type_rules {
 public:
  // A reader of the type with an empty path is made only to be asked. The member order matters:
  // reader_ is initialized before listing_ and pattern_, which are taken from it. listing_ does
  // not own the reader, while pattern_ owns the pattern that line_regex returns.
  explicit type_rules(const std::string& type)
      : reader_(make_map_reader(type, std::string())),
        listing_(dynamic_cast<const c_map_file_elxr*>(reader_.get())),
        pattern_(listing_ != nullptr ? listing_->line_regex() : nullptr),
        zild_(dynamic_cast<const c_map_file_elxr_zild*>(reader_.get()) !=
              nullptr) {}

  bool zild() const { return zild_; }

  // Keeps the low 32 bits, then applies the listing reader's own mask when there is one.
  std::uint32_t mask(std::uint64_t address) const {
    const auto low = static_cast<std::uint32_t>(address);
    return listing_ != nullptr ? low & listing_->address_mask() : low;
  }

  // The name the reader would store for a section of this name in the
  // map; false when it would not read such a line.
  bool stored_name(const std::string& name, std::string& stored) const {
    if (listing_ == nullptr) {
      stored = name;
      return true;
    }
    // Runs the reader's own line pattern over a made-up line with the name in the name field.
    // Group 2 is what the reader would keep. A name that the pattern rejects is never indexed.
    const std::string line = "0 " + name + " 0 0 x";
    line_groups groups;
    if (!pattern_->match(line, groups)) return false;
    stored = std::string(groups[2]);
    return true;
  }

  // The placed name as it compares with stored names.
  std::string placed_name(const std::string& name) const {
    // Blanks are trimmed from the end of an Altium name so it compares equal with the image name.
    if (listing_ != nullptr) return name;
    std::string trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return trimmed;
  }

 private:
  std::unique_ptr<c_map_file> reader_;
  const c_map_file_elxr* listing_;
  std::unique_ptr<const line_pattern> pattern_;  // of a listing type
  bool zild_;
};

// These sections come from the memory definition rather than the linker. One kind is named
// "extern_memory_…" and equals an extern_list entry in both start and length. The other is named
// "RESERVED…" and ends with a newline.
bool definition_block(const map_section& section,
                      const c_memory_def& definition) {
  const std::string& name = section.name;
  const std::string prefix = "extern_memory_";
  if (name.compare(0, prefix.size(), prefix) == 0) {
    for (const mem_entry& entry : definition.extern_list) {
      if (entry.start == section.address && entry.length == section.size) {
        return true;
      }
    }
  }
  return name.compare(0, 8, "RESERVED") == 0 && !name.empty() &&
         name.back() == '\n';
}

// Keys sort by address and then name; a multimap keeps image sections that share one key.
struct section_key {
  std::string name;
  std::uint32_t address;
  bool operator<(const section_key& other) const {
    return std::tie(address, name) < std::tie(other.address, other.name);
  }
};

class matcher {
 public:
  // Sections of size zero are never indexed. data_ and data_begin_ keep the first position plus
  // one, so 0 means none.
  matcher(const type_rules& rules, const elf_image& image)
      : rules_(rules), image_(image), used_(image.sections.size(), false) {
    for (std::size_t i = 0; i < image.sections.size(); ++i) {
      const image_section& section = image.sections[i];
      std::string stored;
      if (section.size != 0 && rules.stored_name(section.name, stored)) {
        by_key_.emplace(section_key{stored, rules.mask(section.address)}, i);
      }
      if (section.name == ".data" && !data_) data_ = i + 1;
      if (section.name == ".data_begin" && !data_begin_) data_begin_ = i + 1;
    }
  }

  // The checks run in this order: bit section, definition block, the Zild special cases, then
  // lookup by key.
  image_range match(const map_section& placed, const c_memory_def& definition) {
    image_range range;
    if (placed.bit_flag != 0) {
      range.reason = unmatched_reason::bit_section;
      return range;
    }
    if (definition_block(placed, definition)) {
      range.reason = unmatched_reason::definition_block;
      return range;
    }
    if (rules_.zild() && match_zild(placed, range)) return range;

    // The placed address is used as stored, since the reader has already masked it.
    const auto found = by_key_.equal_range(
        section_key{rules_.placed_name(placed.name), placed.address});
    for (auto it = found.first; it != found.second; ++it) {
      const image_section& section = image_.sections[it->second];
      // A size mismatch is remembered but does not end the search, because a later candidate of
      // the right size still matches and take clears the reason.
      if (section.size != placed.size) {
        range.reason = unmatched_reason::size_differs;
        range.image_size = section.size;
        continue;
      }
      if (used_[it->second]) continue;
      return take(it->second, section.address, range);
    }
    return range;
  }

  const std::vector<bool>& used() const { return used_; }

 private:
  // The range is reset so that a size_differs left from an earlier candidate does not remain.
  image_range& take(std::size_t section, std::uint64_t address,
                    image_range& range) {
    used_[section] = true;
    range = image_range();
    range.matched = true;
    range.in_section = true;
    range.section = section;
    range.address = address;
    return range;
  }

  // Zild's reader copies ".data" as "rodata", moves ".data" to the address
  // of ".data_begin" and makes "stack" from two symbols of the map.
  bool match_zild(const map_section& placed, image_range& range) {
    if (data_ != 0) {
      const image_section& data = image_.sections[data_ - 1];
      const bool same_size = data.size == placed.size;
      // Both "rodata" and ".data" here take the same ".data" image section.
      if (placed.name == "rodata" && same_size &&
          rules_.mask(data.address) == placed.address) {
        take(data_ - 1, data.address, range);
        return true;
      }
      if (placed.name == ".data" && same_size && data_begin_ != 0 &&
          rules_.mask(image_.sections[data_begin_ - 1].address) ==
              placed.address) {
        take(data_ - 1, data.address, range);
        return true;
      }
    }
    // Like the reader, a missing marker counts as 0.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    const bool has_begin = find_marker(image_, kStackBegin, begin);
    const bool has_end = find_marker(image_, kStackEnd, end);
    if (placed.name == "stack" && (has_begin || has_end)) {
      const auto low_begin = static_cast<std::uint32_t>(begin);
      // Both checks use 32-bit values. Example: begin 0x20001000 and end 0x20001800 match a placed
      // stack at 0x20001000 of size 0x800.
      if (low_begin == placed.address &&
          static_cast<std::uint32_t>(end) - low_begin == placed.size) {
        // A section that holds exactly the stack gives it its symbols.
        for (std::size_t i = 0; i < image_.sections.size(); ++i) {
          const image_section& section = image_.sections[i];
          if (section.address == begin && section.size == placed.size) {
            take(i, begin, range);
            return true;
          }
        }
        // When no image section holds exactly the stack, the range is matched but in_section stays
        // false.
        range = image_range();
        range.matched = true;
        range.address = begin;
        return true;
      }
    }
    return false;
  }

  const type_rules& rules_;
  const elf_image& image_;
  std::vector<bool> used_;
  std::multimap<section_key, std::size_t> by_key_;
  std::size_t data_ = 0;  // position + 1 of the first ".data"; 0: none
  std::size_t data_begin_ = 0;
};

bool overlaps_program_section(const memory_report& report, std::uint32_t start,
                              std::uint64_t size) {
  // The ends are computed in 64 bits so that start plus size cannot wrap. The intervals are
  // half-open. Example: 0x100 with size 0x20 overlaps a section at 0x110 with size 0x20.
  const std::uint64_t end = std::uint64_t{start} + size;
  for (const map_section& section : report.program_sections) {
    const std::uint64_t section_end =
        std::uint64_t{section.address} + section.size;
    if (section.address < end && start < section_end) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> image_markers(const std::string& type) {
  if (type_rules(type).zild()) return {kStackBegin, kStackEnd};
  return {};
}

image_match match_image(const std::string& type, const memory_report& report,
                        const elf_image& image) {
  const type_rules rules(type);
  matcher sections(rules, image);
  image_match result;
  // Program sections come first, the order placed_sections in image_document.cpp relies on.
  for (const section_list* list :
       {&report.program_sections, &report.memory_sections}) {
    for (const map_section& placed : *list) {
      result.ranges.push_back(sections.match(placed, report.definition));
      if (result.ranges.back().matched) ++result.matched;
    }
  }
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const image_section& section = image.sections[i];
    if (!sections.used()[i] && section.size != 0)
      result.not_placed.push_back(i);
    // Only sections that have contents and a nonzero size, and whose load address differs from
    // their address, are load copies.
    if (!section.has_contents || section.size == 0 ||
        section.load_address == section.address) {
      continue;
    }
    load_copy copy;
    copy.section = i;
    map_section loaded;
    loaded.address = rules.mask(section.load_address);
    // If the size does not fit 32 bits, the cast changes it and no program area is looked up.
    loaded.size = static_cast<std::uint32_t>(section.size);
    if (loaded.size == section.size &&
        find_area(loaded, report.definition.program_list)) {
      copy.program_entry = loaded.area_index;
      // The copy is counted only when no placed program section covers its load range, so its
      // bytes are not already in rom_used.
      copy.counted =
          !overlaps_program_section(report, loaded.address, section.size);
    }
    if (copy.counted) result.load_copy_bytes += section.size;
    result.load_copies.push_back(copy);
  }
  return result;
}

}  // namespace morvek
