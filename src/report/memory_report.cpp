/*
 * Turns a map file and a memory definition into the memory report. compute_memory_report reads the
 * definition, picks a reader by type and lets it fill both section lists. compute_figures then
 * sums RAM from the memory sections, and ROM, segment and search totals from the program sections.
 * run_memory_report turns each status into output: the report with the ambiguous-search file,
 * nothing at all, or one or two failure lines.
 */
#include "report/memory_report.h"

#include <memory>
#include <unordered_map>

#include "mapfile/map_reader_factory.h"
#include "report/amb_file.h"
#include "report/report_printer.h"

namespace morvek {

// Ambiguous bytes are not in this sum, because add runs only for a name's first claim.
std::uint32_t memory_report::accounted() const {
  std::uint32_t sum = 0;
  for (const search_def& search : searches) sum += search.total;
  return sum;
}

namespace {

void sum_ram(memory_report& report) {
  for (const map_section& section : report.memory_sections) {
    // A bit_flag of 1 means the size counts bits; ram_used and ram_percent turn the bits into
    // bytes later.
    if (section.bit_flag == 1) {
      report.ram_bits += section.size;
    } else {
      report.ram_bytes += section.size;
    }
  }
}

// Accounts each program section to its segment and to the first search that
// matches its name. A name claimed before is never counted again: each
// further match is an ambiguity.
void account_program(memory_report& report) {
  const c_memory_def& definition = report.definition;
  // There is one segment per program_list entry, and its total is that entry's length.
  report.segments.resize(definition.program_list.size());
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    report.segments[i].total =
        definition.program_at(static_cast<std::uint32_t>(i)).length;
  }
  report.claimed_by.reserve(report.program_sections.size());
  // Position in claims of the first claim of each name.
  std::unordered_map<std::string, std::size_t> first_claim;
  for (const map_section& section : report.program_sections) {
    // An entry is pushed before any check, so claimed_by stays parallel to program_sections.
    int& claimed_by = report.claimed_by.emplace_back(memory_report::kNoSearch);
    // The readers place program sections only by program_list entries.
    const bool in_segment =
        section.area_index >= 0 &&
        static_cast<std::size_t>(section.area_index) < report.segments.size();
    if (in_segment) {
      report.rom_used += section.size;
      report.segments[static_cast<std::size_t>(section.area_index)].used +=
          section.size;
    }
    for (std::size_t i = 0; i < report.searches.size(); ++i) {
      search_def& search = report.searches[i];
      if (!search.matches(section.name)) continue;
      // Only the first matching search sets claimed_by, but the loop goes on so that later matches
      // of a section inside a segment become ambiguities.
      if (claimed_by == memory_report::kNoSearch) {
        claimed_by = static_cast<int>(i);
      }
      // A section outside every segment gets claimed_by, but it adds to no search total and makes
      // no ambiguity.
      if (!in_segment) break;
      std::string text = search.text();
      const auto claimed = first_claim.find(section.name);
      // The lookup is keyed by name, not by section: two sections named ".text" matched by one
      // search give one claim and one ambiguity, and both texts of that ambiguity are the same
      // search.
      if (claimed != first_claim.end()) {
        report.ambiguities.push_back(
            {section.name, std::move(text),
             report.claims[claimed->second].search_text, i});
        report.ambiguous_bytes += section.size;
      } else {
        first_claim.emplace(section.name, report.claims.size());
        report.claims.push_back(
            {section.name, std::move(text), std::string(), i});
        search.add(section.size);
      }
    }
  }
}

}  // namespace

void compute_figures(memory_report& report) {
  report.ram_total = c_memory_def::total_length(report.definition.memory_list);
  report.rom_total = c_memory_def::total_length(report.definition.program_list);
  sum_ram(report);
  account_program(report);
}

report_status compute_memory_report(const std::string& map_path,
                                    const std::string& definition_path,
                                    const std::string& type,
                                    memory_report& report,
                                    section_audit* audit) {
  if (definition_path.empty()) return report_status::no_definition_name;
  if (map_path.empty()) return report_status::no_map_name;

  c_memory_def& definition = report.definition;
  // The definition is read even when the map type turns out to be unsupported, and its searches go
  // into report.searches whatever read returns.
  definition.valid = definition.read(definition_path, report.searches);

  const std::unique_ptr<c_map_file> reader = make_map_reader(type, map_path);
  if (reader == nullptr) return report_status::unsupported_type;
  // When both inputs are unusable, the status names both: an invalid definition and an unopened
  // map give invalid_both.
  if (!definition.valid) {
    return reader->opened() ? report_status::invalid_definition
                            : report_status::invalid_both;
  }
  if (!reader->opened()) return report_status::invalid_map;

  reader->set_audit(audit);

  // False means the reader took no section; the figures are then left unset.
  if (!reader->parse(&definition, &report.program_sections,
                     &report.memory_sections)) {
    return report_status::no_sections;
  }
  compute_figures(report);
  return report_status::ok;
}

bool run_memory_report(const std::string& map_path,
                       const std::string& definition_path,
                       const std::string& type, std::ostream& out) {
  memory_report report;
  switch (compute_memory_report(map_path, definition_path, type, report)) {
    case report_status::ok: {
      amb_file_outcome amb_file;
      // The path is set for every report, but the file is written only when there are ambiguities;
      // written stays false otherwise, and the printer reads it only when ambiguities exist.
      amb_file.path = amb_path_for(map_path);
      if (!report.ambiguities.empty()) {
        amb_file.written = write_amb_file(report.ambiguities, amb_file.path);
      }
      print_memory_report(report, amb_file, out);
      return true;
    }
    case report_status::no_sections:
      // A map with no section counts as success and prints nothing.
      return true;
    case report_status::no_definition_name:
      out << "Morvek:\tNo map def. file name." << std::endl;
      return false;
    case report_status::no_map_name:
      out << "Morvek:\tNo map file name." << std::endl;
      return false;
    case report_status::unsupported_type:
      out << "Morvek:\tMap definition file type is not supported." << std::endl;
      return false;
    case report_status::invalid_definition:
      out << "Morvek:\tInvalid memory definition file." << std::endl;
      return false;
    case report_status::invalid_both:
      out << "Morvek:\tInvalid memory definition file." << std::endl;
      out << "Morvek:\tInvalid memory map file." << std::endl;
      return false;
    case report_status::invalid_map:
      out << "Morvek:\tInvalid memory map file." << std::endl;
      return false;
  }
  return false;
}

}  // namespace morvek
