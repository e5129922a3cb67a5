// One listing reader (the type keyword MORVEK_FUZZ_TYPE) on each input as a
// map file, placed by a fixed memory definition; then the report of what it
// found. The Zild reader also gets a second call of its post_process with
// ".data" and ".data_begin" present, so every input is read a second time
// for the stack symbols, as a map with both sections is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/memory_report.h"
#include "fuzz_support.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/map_reader_factory.h"

#ifndef MORVEK_FUZZ_TYPE
#error "MORVEK_FUZZ_TYPE names the reader"
#endif

using morvek_fuzz::check;

namespace {

const std::string_view kType = MORVEK_FUZZ_TYPE;

bool is_free_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool is_extern_block(const morvek::map_section& section) {
  return section.name.rfind("extern_memory_", 0) == 0;
}

// What each reader may name a section it took from the listing.
void check_name(const morvek::c_map_file_elxr& reader,
                const morvek::map_section& section) {
  check(section.bit_flag == 0, "a listing section has bit_flag set");
  if (is_extern_block(section)) return;
  const std::string& name = section.name;
  if (kType == "Zild" && (name == "rodata" || name == "stack")) return;
  check(name.find("debug") == std::string::npos,
        "a section whose name holds \"debug\" was kept");
  if (kType == "Orbo_mem32_unlimited") {
    check(!name.empty(), "an empty section name");
    for (char c : name) check(is_free_name_char(c), "a bad name character");
    check(name != "heap" && name != "linfix" && name != "gstackfix" &&
              name != "note.renesas",
          "an excluded section was kept");
    return;
  }
  check(section.address <= 0x03FFFFFFu, "an address was not masked");
  bool listed = false;
  for (const std::string& listed_name : reader.section_names()) {
    listed = listed || std::string_view(name).substr(1) == listed_name;
  }
  check(name.size() >= 2 && listed, "a name that is not in the list");
}

void check_names(const morvek::c_map_file_elxr& reader,
                 const morvek::section_list& sections) {
  for (const morvek::map_section& section : sections) {
    check_name(reader, section);
  }
}

// post_process with the two sections it looks for: ".data" is copied to
// "rodata" and moved to ".data_begin", and the file is read again for the
// stack symbols.
void run_second_pass(const std::string& path) {
  morvek::c_map_file_elxr_zild reader(path);
  std::vector<morvek::map_section> sections(2);
  sections[0].address = 0x100;
  sections[0].size = 0x10;
  sections[0].name = ".data";
  sections[1].address = 0x2000;
  sections[1].name = ".data_begin";
  const bool result = reader.post_process(&sections);
  check(result == reader.opened(), "post_process failed on an open file");
  check(sections.size() >= 3 && sections.size() <= 4,
        "post_process added the wrong records");
  check(sections[0].name == ".data" && sections[0].address == 0x2000 &&
            sections[0].size == 0x10,
        "\".data\" was not moved to \".data_begin\"");
  check(sections[2].name == "rodata" && sections[2].address == 0x100 &&
            sections[2].size == 0x10,
        "\"rodata\" is not the copy of \".data\"");
  if (sections.size() == 4) {
    check(sections[3].name == "stack" && sections[3].size != 0,
          "a bad stack record");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);

  morvek::memory_report report;
  report.definition = morvek_fuzz::fuzz_definition();
  report.searches = morvek_fuzz::fuzz_searches();
  std::unique_ptr<morvek::c_map_file> reader =
      morvek::make_map_reader(std::string(kType), path);
  check(reader != nullptr, "no reader for the type");
  check(reader->opened(), "the reader did not open its file");
  const bool result = reader->parse(
      &report.definition, &report.program_sections, &report.memory_sections);
  morvek_fuzz::check_placement(report.definition, report.program_sections,
                               report.memory_sections, result);
  const auto& elxr = static_cast<const morvek::c_map_file_elxr&>(*reader);
  check_names(elxr, report.program_sections);
  check_names(elxr, report.memory_sections);
  reader.reset();
  if (result) morvek_fuzz::compute_and_print(report);

  if (kType == "Zild") run_second_pass(path);
  return 0;
}
