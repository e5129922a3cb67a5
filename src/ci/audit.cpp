#include "ci/audit.h"

#include <algorithm>
#include <tuple>

namespace morvek {

const char* drop_reason_name(drop_reason reason) {
  switch (reason) {
    case drop_reason::zero_size:
      return "zero_size";
    case drop_reason::outside_entries:
      return "outside_entries";
    case drop_reason::name_rule:
      return "name_rule";
    case drop_reason::attribute_rule:
      return "attribute_rule";
    case drop_reason::name_list:
      return "name_list";
    case drop_reason::no_attribute_line:
      return "no_attribute_line";
  }
  return "unknown";
}

const char* area_list_name(area_list list) {
  switch (list) {
    case area_list::program:
      return "program";
    case area_list::memory:
      return "memory";
    case area_list::eeprom:
      return "eeprom";
  }
  return "unknown";
}

namespace {

struct flat_entry {
  area_list list;
  std::size_t index;
  std::size_t order;  // position among all three lists
  std::uint64_t start;
  std::uint64_t end;
};

void add_entries(const mem_list& entries, area_list list,
                 std::vector<flat_entry>& all) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint64_t start = entries[i].start;
    all.push_back({list, i, all.size(), start, start + entries[i].length});
  }
}

}  // namespace

std::vector<entry_overlap> find_overlaps(const c_memory_def& definition) {
  std::vector<flat_entry> all;
  add_entries(definition.program_list, area_list::program, all);
  add_entries(definition.memory_list, area_list::memory, all);
  add_entries(definition.eeprom_list, area_list::eeprom, all);

  // Sorted by start, each entry overlaps exactly the entries after it that
  // start before it ends: the scan stops at the first that does not.
  std::vector<flat_entry> by_start = all;
  std::sort(by_start.begin(), by_start.end(),
            [](const flat_entry& a, const flat_entry& b) {
              return std::tie(a.start, a.order) < std::tie(b.start, b.order);
            });
  std::vector<std::pair<const flat_entry*, const flat_entry*>> pairs;
  for (std::size_t i = 0; i < by_start.size(); ++i) {
    const flat_entry& a = by_start[i];
    if (a.start == a.end) continue;
    for (std::size_t j = i + 1; j < by_start.size(); ++j) {
      const flat_entry& b = by_start[j];
      if (b.start >= a.end) break;
      if (b.start == b.end) continue;
      const flat_entry& first = all[std::min(a.order, b.order)];
      const flat_entry& second = all[std::max(a.order, b.order)];
      pairs.emplace_back(&first, &second);
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first->order, a.second->order) <
           std::tie(b.first->order, b.second->order);
  });

  std::vector<entry_overlap> overlaps;
  for (const auto& pair : pairs) {
    const flat_entry& a = *pair.first;
    const flat_entry& b = *pair.second;
    overlaps.push_back({a.list, a.index, b.list, b.index,
                        std::max(a.start, b.start), std::min(a.end, b.end)});
  }
  return overlaps;
}

program_breakdown break_down_program(const memory_report& report) {
  program_breakdown breakdown;
  std::size_t i = 0;
  for (const map_section& section : report.program_sections) {
    if (report.claimed_by[i++] == memory_report::kNoSearch) {
      breakdown.unmatched_bytes += section.size;
      ++breakdown.unmatched_sections;
    }
  }
  // A matched section either adds to its search's total or carries a name
  // that an earlier section claimed.
  breakdown.not_counted_again =
      report.rom_used - report.accounted() - breakdown.unmatched_bytes;
  return breakdown;
}

}  // namespace morvek
