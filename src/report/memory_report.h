#ifndef MORVEK_REPORT_MEMORY_REPORT_H
#define MORVEK_REPORT_MEMORY_REPORT_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "mapfile/section_audit.h"
#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"
#include "memdef/search_def.h"

namespace morvek {

// A match of a section name by a search. In a claim other_text is empty; in
// an ambiguity it is the text of the search that claimed the name first.
struct search_claim {
  std::string name;
  std::string search_text;
  std::string other_text;
  std::size_t search_index = 0;  // the position of search_text's search
};

struct segment_usage {
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free() const { return total - used; }
  double percent() const { return used * 100.0 / total; }
};

// Everything the memory report shows, computed once. Sums wrap modulo 2^32.
struct memory_report {
  c_memory_def definition;
  search_list searches;
  section_list program_sections;
  section_list memory_sections;

  std::uint32_t ram_total = 0;
  std::uint32_t ram_bytes = 0;
  std::uint32_t ram_bits = 0;
  std::uint32_t rom_total = 0;
  std::uint32_t rom_used = 0;
  std::uint32_t ambiguous_bytes = 0;
  std::vector<segment_usage> segments;
  std::vector<search_claim> claims;
  std::vector<search_claim> ambiguities;
  // Per program section, in list order: the position of the first search
  // that matches its name, the search that claims the name (also for a
  // section whose name an earlier section claimed), or kNoSearch.
  std::vector<int> claimed_by;
  static constexpr int kNoSearch = -1;

  double ram_used() const { return ram_bits * 0.125 + ram_bytes; }
  double ram_free() const { return ram_total - ram_used(); }
  double ram_percent() const {
    return (((ram_bits + 4u) >> 3) + ram_bytes) * 100.0 / ram_total;
  }
  double rom_free() const { return rom_total - static_cast<double>(rom_used); }
  double rom_percent() const { return rom_used * 100.0 / rom_total; }
  double share(std::uint32_t bytes) const { return bytes * 100.0 / rom_used; }
  std::uint32_t accounted() const;
};

enum class report_status {
  ok,                  // the report is computed
  no_sections,         // the reader took no section: nothing to print
  no_definition_name,  // "Morvek:\tNo map def. file name."
  no_map_name,         // "Morvek:\tNo map file name."
  unsupported_type,    // "Morvek:\tMap definition file type is not supported."
  invalid_definition,  // "Morvek:\tInvalid memory definition file."
  invalid_both,        // the line above, then the one below
  invalid_map,         // "Morvek:\tInvalid memory map file."
};

// Computes the RAM, ROM, segment and search figures, the claims, the
// ambiguities and claimed_by from report.definition, report.searches and the
// two section lists. A program section whose area_index names no program
// segment is skipped (the readers never produce one).
void compute_figures(memory_report& report);

// Reads both files with the reader that `type` names and computes the
// report into `report`. Prints nothing. When `audit` is given, the reader
// tells it of every section it leaves out of both lists.
report_status compute_memory_report(const std::string& map_path,
                                    const std::string& definition_path,
                                    const std::string& type,
                                    memory_report& report,
                                    section_audit* audit = nullptr);

// Runs the memory report: computes it, prints it (or the failure message)
// to `out`, writes the ambiguous-search file beside the map. False when an
// input cannot be used.
bool run_memory_report(const std::string& map_path,
                       const std::string& definition_path,
                       const std::string& type, std::ostream& out);

}  // namespace morvek

#endif
