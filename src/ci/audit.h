#ifndef MORVEK_CI_AUDIT_H
#define MORVEK_CI_AUDIT_H

#include <cstddef>
#include <cstdint>
#include <string_view>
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

// Every pair of PROGRAM, MEMORY and EEPROM entries whose ranges overlap, in
// the order of the first entry, then of the second (PROGRAM lines, then
// MEMORY, then EEPROM, each in file order). Ranges are taken as written,
// without wrapping: an entry may run past 0xFFFFFFFF. RESERVED and EXTERN
// entries lie inside other entries by design and are left out.
std::vector<entry_overlap> find_overlaps(const c_memory_def& definition);

// The position in `searches` of the search that claims `name`: the first
// one that matches it. -1 when none does.
int claiming_search(const search_list& searches, std::string_view name);

// claiming_search for each program section, in report order.
std::vector<int> claiming_searches(const memory_report& report);

// How the ROM used divides: accounted (the searches' totals) + unmatched
// (sections no search matches) + not_counted_again (sections whose name an
// earlier section claimed), modulo 2^32.
struct program_breakdown {
  std::uint32_t unmatched_bytes = 0;
  std::uint32_t unmatched_sections = 0;
  std::uint32_t not_counted_again = 0;
};

program_breakdown break_down_program(const memory_report& report,
                                     const std::vector<int>& claimed_by);

}  // namespace morvek

#endif
