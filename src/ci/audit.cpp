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

constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

void add_entries(const mem_list& entries, area_list list,
                 std::vector<flat_entry>& all) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint64_t start = entries[i].start;
    all.push_back({list, i, all.size(), start, start + entries[i].length});
  }
}

bool overlap(const flat_entry& a, const flat_entry& b) {
  return a.start < b.end && b.start < a.end;
}

// A group's entries: positions [begin, end) of the entries sorted by start.
struct group_span {
  std::size_t begin;
  std::size_t end;
};

// The pairs whose first entry comes first in the definition, as long as
// fewer than `max_pairs` are listed. Each entry whose partners are searched
// either adds a pair or is the second of a listed pair, so the search stops
// after at most 2 * max_pairs + 1 entries, each looking at its group only.
void list_pairs(const std::vector<flat_entry>& all,
                const std::vector<const flat_entry*>& by_start,
                const std::vector<group_span>& spans,
                const std::vector<std::size_t>& group_of, std::size_t max_pairs,
                std::vector<entry_overlap>& pairs) {
  std::vector<const flat_entry*> partners;
  for (const flat_entry& a : all) {
    if (pairs.size() >= max_pairs) return;
    if (group_of[a.order] == kNoGroup) continue;
    const group_span& span = spans[group_of[a.order]];
    partners.clear();
    for (std::size_t i = span.begin; i < span.end; ++i) {
      const flat_entry& b = *by_start[i];
      if (b.start >= a.end) break;
      if (b.order > a.order && overlap(a, b)) partners.push_back(&b);
    }
    std::sort(partners.begin(), partners.end(),
              [](const flat_entry* x, const flat_entry* y) {
                return x->order < y->order;
              });
    for (const flat_entry* b : partners) {
      if (pairs.size() >= max_pairs) return;
      pairs.push_back({a.list, a.index, b->list, b->index,
                       std::max(a.start, b->start), std::min(a.end, b->end)});
    }
  }
}

}  // namespace

overlap_audit audit_overlaps(const c_memory_def& definition,
                             std::size_t max_pairs, std::size_t max_entries) {
  std::vector<flat_entry> all;
  add_entries(definition.program_list, area_list::program, all);
  add_entries(definition.memory_list, area_list::memory, all);
  add_entries(definition.eeprom_list, area_list::eeprom, all);

  std::vector<const flat_entry*> by_start;
  for (const flat_entry& entry : all) {
    if (entry.start != entry.end) by_start.push_back(&entry);
  }
  std::sort(by_start.begin(), by_start.end(),
            [](const flat_entry* a, const flat_entry* b) {
              return std::tie(a->start, a->order) <
                     std::tie(b->start, b->order);
            });

  // One sweep by start address: an entry that starts before the group's
  // ranges end joins the group; the addresses it shares with the group run
  // from its start to its end or the group's, whichever comes first.
  overlap_audit audit;
  std::vector<group_span> spans;
  std::vector<std::size_t> group_of(all.size(), kNoGroup);
  std::vector<std::size_t> orders;
  for (std::size_t begin = 0; begin < by_start.size();) {
    std::uint64_t reach = by_start[begin]->end;
    overlap_group group;
    std::size_t end = begin + 1;
    for (; end < by_start.size() && by_start[end]->start < reach; ++end) {
      const flat_entry& entry = *by_start[end];
      if (end == begin + 1) group.start = entry.start;
      group.end = std::max(group.end, std::min(entry.end, reach));
      reach = std::max(reach, entry.end);
    }
    if (end - begin > 1) {
      group.entry_count = end - begin;
      orders.clear();
      for (std::size_t i = begin; i < end; ++i) {
        group_of[by_start[i]->order] = spans.size();
        orders.push_back(by_start[i]->order);
        // Sorted by start, the entries after this one that it overlaps are
        // those that start before it ends.
        const auto after = by_start.begin() + static_cast<std::ptrdiff_t>(i);
        const auto stop = std::partition_point(
            after + 1, by_start.begin() + static_cast<std::ptrdiff_t>(end),
            [&](const flat_entry* b) { return b->start < (*after)->end; });
        audit.pair_count += static_cast<std::uint64_t>(stop - after - 1);
      }
      const std::size_t listed = std::min(orders.size(), max_entries);
      std::partial_sort(orders.begin(),
                        orders.begin() + static_cast<std::ptrdiff_t>(listed),
                        orders.end());
      for (std::size_t i = 0; i < listed; ++i) {
        group.entries.push_back({all[orders[i]].list, all[orders[i]].index});
      }
      spans.push_back({begin, end});
      audit.groups.push_back(std::move(group));
    }
    begin = end;
  }
  list_pairs(all, by_start, spans, group_of, max_pairs, audit.pairs);
  return audit;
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
