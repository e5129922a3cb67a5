#include "mapfile/c_map_file_elxr.h"

#include <string_view>
#include <utility>

#include "common/hex_number.h"
#include "common/text.h"
#include "mapfile/placement.h"

// A section line and its attribute line, as taken:
//   "   4 .sdata      00000040  fedf8000  00012340  2**2"
//   "                 CONTENTS, ALLOC, LOAD, DATA"
// A line that ends right after the address is no section line:
//   "   3 .text 00000010 00001000"

namespace morvek {

// A section that reading left out, with the number of sections kept before
// it: its place in file order among the sections that placement sees.
struct c_map_file_elxr::read_drop {
  std::size_t kept_before;
  map_section section;
  drop_reason reason;
};

namespace {

// The rule that leaves out a section taken from the map, if any: debugging
// material and a few named sections.
bool is_dropped(std::string_view name, std::string_view attributes,
                drop_reason& reason) {
  if (contains(name, "debug")) {
    reason = drop_reason::name_rule;
  } else if (contains(attributes, "DEBUGGING")) {
    reason = drop_reason::attribute_rule;
  } else if (name == "heap" || name == "linfix" || name == "gstackfix" ||
             name == "note.renesas") {
    reason = drop_reason::name_rule;
  } else {
    return false;
  }
  return true;
}

// For the audit: a line of section-line shape whose name is not one the
// pattern takes. The name is the name column as written.
bool unlisted_section(std::string_view line, std::uint32_t mask,
                      map_section& section) {
  static const free_names_pattern any_name;
  line_groups groups;
  if (!any_name.match(line, groups)) return false;
  // Around group 2 stand only the optional "[", "." and "]".
  std::size_t begin = static_cast<std::size_t>(groups[2].data() - line.data());
  std::size_t end = begin + groups[2].size();
  while (line[begin - 1] == '.' || line[begin - 1] == '[') --begin;
  if (line[end] == ']') ++end;
  section.name = std::string(line.substr(begin, end - begin));
  section.address = hex_value(groups[4]) & mask;
  section.size = hex_value(groups[3]);
  return true;
}

}  // namespace

bool c_map_file_elxr::parse(const c_memory_def* definition,
                            section_list* program_sections,
                            section_list* memory_sections) {
  if (!opened() || definition == nullptr) return false;

  std::vector<map_section> all_sections;
  std::vector<read_drop> left_out;
  read_sections(all_sections, has_audit() ? &left_out : nullptr);

  post_process(&all_sections);

  std::uint32_t number = 0;
  for (const mem_entry& entry : definition->extern_list) {
    map_section block;
    block.address = entry.start;
    block.size = entry.length;
    block.name = "extern_memory_" + std::to_string(++number);
    all_sections.push_back(std::move(block));
  }

  std::vector<bool> placed(all_sections.size());
  for (std::size_t i = 0; i < all_sections.size(); ++i) {
    placed[i] = place_section(all_sections[i], *definition, program_sections,
                              memory_sections);
  }
  if (has_audit()) tell_audit_in_file_order(left_out, all_sections, placed);

  return arrange_results(program_sections, memory_sections);
}

void c_map_file_elxr::read_sections(std::vector<map_section>& sections,
                                    std::vector<read_drop>* left_out) {
  const auto leave_out = [&](map_section section, drop_reason reason) {
    if (left_out == nullptr) return;
    left_out->push_back({sections.size(), std::move(section), reason});
  };

  const std::unique_ptr<const line_pattern> pattern = line_regex();
  std::string_view line;
  line_groups groups;
  while (read_line(line)) {
    if (!pattern->match(line, groups)) {
      map_section unlisted;
      if (left_out != nullptr &&
          unlisted_section(line, address_mask(), unlisted)) {
        leave_out(std::move(unlisted), drop_reason::name_list);
      }
      continue;
    }
    map_section section;
    section.address = hex_value(groups[4]) & address_mask();
    section.size = hex_value(groups[3]);
    // The next read_line reuses the line's storage.
    section.name = std::string(groups[2]);
    std::string_view attributes;
    if (!read_line(attributes)) {
      leave_out(std::move(section), drop_reason::no_attribute_line);
      return;
    }
    drop_reason reason;
    if (is_dropped(section.name, attributes, reason)) {
      leave_out(std::move(section), reason);
      continue;
    }
    sections.push_back(std::move(section));
  }
}

void c_map_file_elxr::tell_audit_in_file_order(
    const std::vector<read_drop>& left_out,
    const std::vector<map_section>& sections, const std::vector<bool>& placed) {
  // Each section left out while reading comes just before the first section
  // kept after it; what post_process and the EXTERN entries add comes last.
  auto drop = left_out.begin();
  for (std::size_t i = 0; i <= sections.size(); ++i) {
    for (; drop != left_out.end() && drop->kept_before <= i; ++drop) {
      tell_audit(drop->section, drop->reason);
    }
    if (i < sections.size() && !placed[i]) tell_audit_unplaced(sections[i]);
  }
}

std::unique_ptr<const line_pattern> c_map_file_elxr::line_regex() const {
  return std::make_unique<listed_names_pattern>(section_names());
}

const std::vector<std::string>& c_map_file_elxr::section_names() const {
  static const std::vector<std::string> names{
      "appinfo",        "bss",
      "cfginfo",        "data",
      "DFALib_TextRam", "DFALib_Text",
      "EEELib_Text",    "fblflashblocks",
      "fixaddr",        "fixtype",
      "intvect",        "noclrdatanvmflashblocks",
      "osstackbss",     "osstackdata",
      "osstacksbss",    "osstacksdata",
      "osstacktata",    "osstackzdata",
      "osstackzbss",    "pblflashblocks",
      "robase",         "rodata",
      "romdata",        "romsdata",
      "romtdata",       "romzdata",
      "rosdata",        "rozdata",
      "sbss",           "sdabase",
      "sdata",          "secinfo",
      "sharedata",      "stack",
      "sldata",         "syscall",
      "tdata",          "text",
      "zbss",           "zdata",
  };
  return names;
}

std::uint32_t c_map_file_elxr::address_mask() const { return 0x03FFFFFF; }

}  // namespace morvek
