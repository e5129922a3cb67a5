#ifndef MORVEK_TESTS_CI_PICTURE_FIXTURE_H
#define MORVEK_TESTS_CI_PICTURE_FIXTURE_H

#include <nlohmann/json.hpp>

#include "ci/analysis.h"
#include "ci/export_document.h"

namespace morvek_test {

// The export document of a small build for the pictures' tests: two
// program segments, a RAM area with a bit section, an EEPROM entry, a
// RESERVED and an EXTERN block, two searches, a program section whose name
// is markup, one section outside every entry and one the reader left out.
inline nlohmann::json picture_document() {
  using namespace morvek;
  const auto section = [](const char* name, std::uint32_t address,
                          std::uint32_t size, std::int32_t area,
                          std::int32_t bits = 0) {
    map_section s;
    s.name = name;
    s.address = address;
    s.size = size;
    s.area_index = area;
    s.bit_flag = bits;
    return s;
  };
  const auto search = [](std::vector<std::string> all,
                         std::vector<std::string> any) {
    search_def s;
    s.all_terms = std::move(all);
    s.any_terms = std::move(any);
    s.valid = true;
    return s;
  };
  analysis result;
  result.inputs = {"Orbo", "def.txt", "</title><i>map.txt", ""};
  result.has_sections = true;
  memory_report& report = result.report;
  report.definition.program_list = {{0x0, 0x1000}, {0x1000, 0x1000}};
  report.definition.memory_list = {{0x8000, 0x100}};
  report.definition.eeprom_list = {{0x9000, 0x100}};
  report.definition.reserved_list = {{0xF00, 0x100}};
  report.definition.extern_list = {{0x1F00, 0x100}};
  report.searches = {search({".text"}, {}), search({}, {".rodata", ".text"})};
  report.program_sections.insert_by_address(section(".text", 0x0, 0x800, 0));
  report.program_sections.insert_by_address(
      section("</script><b>&", 0x800, 0x100, 0));
  report.program_sections.insert_by_address(section(".text", 0x1000, 0x180, 1));
  report.memory_sections.insert_by_address(section(".bss", 0x8000, 0x80, 0));
  report.memory_sections.insert_by_address(section("flags", 0x8080, 12, 0, 1));
  report.program_sections.arrange();
  report.memory_sections.arrange();
  compute_figures(report);
  result.dropped = {
      {section("far", 0x50000, 0x40, -1), drop_reason::outside_entries},
      {section(".comment", 0x0, 0x39, -1), drop_reason::name_list}};
  return nlohmann::json(export_document(result));
}

}  // namespace morvek_test

#endif
