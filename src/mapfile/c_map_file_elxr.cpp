#include "mapfile/c_map_file_elxr.h"

#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "common/hex_number.h"
#include "mapfile/placement.h"

// A section line and its attribute line, as taken:
//   "   4 .sdata      00000040  fedf8000  00012340  2**2"
//   "                 CONTENTS, ALLOC, LOAD, DATA"
// A line that ends right after the address is no section line:
//   "   3 .text 00000010 00001000"

namespace morvek {

namespace {

// The rule that leaves out a section taken from the map, if any: debugging
// material and a few named sections.
bool is_dropped(std::string_view name, std::string_view attributes,
                drop_reason& reason) {
  if (name.find("debug") != std::string_view::npos) {
    reason = drop_reason::name_rule;
  } else if (attributes.find("DEBUGGING") != std::string_view::npos) {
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
  static const line_pattern any_name = line_pattern::free_names();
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
  // With an audit set, the sections left out while reading are told later,
  // in file order among those that placement leaves out: each one before
  // the record that followed it in all_sections.
  struct left_out {
    std::size_t before;
    map_section section;
    drop_reason reason;
  };
  std::vector<left_out> read_drops;
  const auto leave_out = [&](map_section section, drop_reason reason) {
    if (has_audit()) {
      read_drops.push_back({all_sections.size(), std::move(section), reason});
    }
  };

  std::string_view line;
  line_groups groups;
  while (read_line(line)) {
    if (!line_regex().match(line, groups)) {
      map_section unlisted;
      if (has_audit() && unlisted_section(line, address_mask(), unlisted)) {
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
      break;
    }
    drop_reason reason;
    if (is_dropped(section.name, attributes, reason)) {
      leave_out(std::move(section), reason);
      continue;
    }
    all_sections.push_back(std::move(section));
  }

  post_process(&all_sections);

  std::uint32_t number = 0;
  for (const mem_entry& entry : definition->extern_list) {
    map_section block;
    block.address = entry.start;
    block.size = entry.length;
    block.name = "extern_memory_" + std::to_string(++number);
    all_sections.push_back(std::move(block));
  }

  std::size_t told = 0;
  for (std::size_t i = 0; i <= all_sections.size(); ++i) {
    for (; told < read_drops.size() && read_drops[told].before <= i; ++told) {
      drop(read_drops[told].section, read_drops[told].reason);
    }
    if (i == all_sections.size()) break;
    if (!place_section(all_sections[i], *definition, program_sections,
                       memory_sections)) {
      drop_unplaced(all_sections[i]);
    }
  }
  return (program_sections != nullptr && !program_sections->empty()) ||
         (memory_sections != nullptr && !memory_sections->empty());
}

const line_pattern& c_map_file_elxr::line_regex() const {
  // One pattern per reader class, built from that class's section_names on
  // the first call. A run uses one class; tests use several in one process.
  static std::vector<
      std::pair<const std::type_info*, std::unique_ptr<line_pattern>>>
      patterns;
  const std::type_info& type = typeid(*this);
  for (const auto& entry : patterns) {
    if (entry.first == &type || *entry.first == type) return *entry.second;
  }
  patterns.emplace_back(&type,
                        std::make_unique<line_pattern>(
                            line_pattern::listed_names(section_names())));
  return *patterns.back().second;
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
