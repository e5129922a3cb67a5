#ifndef MORVEK_CI_AUDIT_H
#define MORVEK_CI_AUDIT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfile/section_audit.h"
#include "memdef/c_memory_def.h"
#include "report/memory_report.h"

namespace morvek {

// The short name of a drop reason, as the documents write it.
const char* drop_reason_name(drop_reason reason);

// The lists of the memory definition whose entries hold sections.
enum class area_list { program, memory, eeprom };
const char* area_list_name(area_list list);

// One PROGRAM, MEMORY or EEPROM entry of the definition.
struct entry_ref {
  area_list list;
  std::size_t index;
};

// Two entries of the definition that share addresses. Where PROGRAM and
// MEMORY entries overlap, placement gives a section to the first PROGRAM
// entry that holds it, then to the first MEMORY entry.
struct entry_overlap {
  area_list first_list;
  std::size_t first_index;
  area_list second_list;
  std::size_t second_index;
  std::uint64_t start;  // the shared range [start, end)
  std::uint64_t end;
};

// Entries whose ranges chain together by overlapping: taken by start
// address, each one starts before the ranges of those before it end.
struct overlap_group {
  std::size_t entry_count = 0;
  std::vector<entry_ref> entries;  // the first of them in definition order
  // From the first address that two of them share to the end of the last
  // such address (the addresses in between may belong to one entry only).
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

struct overlap_audit {
  std::uint64_t pair_count = 0;       // every pair of overlapping entries
  std::vector<entry_overlap> pairs;   // the first of them, in the order below
  std::vector<overlap_group> groups;  // by start address
};

// The overlaps among the PROGRAM, MEMORY and EEPROM entries, in time and
// memory that grow with the number of entries and the caps, not with the
// number of pairs. `pairs` holds at most `max_pairs` of them, in the order
// of the first entry, then of the second (PROGRAM lines, then MEMORY, then
// EEPROM, each in file order); each group lists at most `max_entries` of its
// entries. Ranges are taken as written, without wrapping: an entry may run
// past 0xFFFFFFFF. Empty entries overlap nothing. RESERVED and EXTERN entries
// lie inside other entries by design and are left out.
overlap_audit audit_overlaps(const c_memory_def& definition,
                             std::size_t max_pairs, std::size_t max_entries);

// How the ROM used divides: accounted (the searches' totals) + unmatched
// (sections no search matches) + not_counted_again (sections whose name an
// earlier section claimed), modulo 2^32.
struct program_breakdown {
  std::uint32_t unmatched_bytes = 0;
  std::uint32_t unmatched_sections = 0;
  std::uint32_t not_counted_again = 0;
};

program_breakdown break_down_program(const memory_report& report);

}  // namespace morvek

#endif
