// The Altium reader (type "Vexa") on each input as a map file, placed by a
// fixed memory definition; then the report of what it found.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "mapfile/c_map_file_altium.h"
#include "report/memory_report.h"

using morvek_fuzz::check;

namespace {

// Rules on each record beyond placement: bit_flag is 0 or 1, every record is named, and no name is
// longer than the reader's longest table line.
void check_records(const morvek::section_list& sections) {
  for (const morvek::map_section& section : sections) {
    check(section.bit_flag == 0 || section.bit_flag == 1, "a bad bit_flag");
    check(!section.name.empty(), "a record without a name");
    check(section.name.size() <= morvek::c_map_file_altium::kMaxTableLineLength,
          "a name longer than a line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);

  morvek::memory_report report;
  report.definition = morvek_fuzz::fuzz_definition();
  report.searches = morvek_fuzz::fuzz_searches();
  bool result = false;
  {
    // The reader lives only in this block, so it is destroyed before placement is checked and the
    // report is computed.
    morvek::c_map_file_altium reader(path);
    check(reader.opened(), "the reader did not open its file");
    // parse places sections through the definition copied into the report; its result is checked
    // against both lists right after.
    result = reader.parse(&report.definition, &report.program_sections,
                          &report.memory_sections);
  }
  morvek_fuzz::check_placement(report.definition, report.program_sections,
                               report.memory_sections, result);
  check_records(report.program_sections);
  check_records(report.memory_sections);
  // Only a parse that placed at least one section goes on to the report.
  if (result) morvek_fuzz::compute_and_print(report);
  return 0;
}
