/*
 * Gives each fuzz target a scratch file per process for its input, fixed memory definitions and
 * searches, and a report run whose text is discarded. It also holds the placement checks shared by
 * all map readers. The scratch file is a function-local static: its path is fixed at first use,
 * and its destructor removes the input file and the ambiguous-search file when the process ends
 * normally. Targets call write_input first and hand the path to a reader. They then call
 * check_placement on the reader's lists, and compute_and_print only after a parse that returned
 * true.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>

#include "report/amb_file.h"
#include "report/report_printer.h"

namespace morvek_fuzz {

namespace {

std::string scratch_path() {
  // An unset or empty TMPDIR falls back to /tmp. With pid 4242 the path is
  // /tmp/morvek-fuzz-4242.txt, so parallel fuzz processes write separate files.
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  path += "/morvek-fuzz-" + std::to_string(getpid()) + ".txt";
  return path;
}

struct scratch_file {
  std::string path = scratch_path();
  // The report writes its ambiguous-search file up to the last backslash of
  // the map path; this one keeps it in the scratch directory.
  std::string map_path_for_report = path + "\\";
  ~scratch_file() {
    std::remove(path.c_str());
    std::remove(morvek::amb_path_for(map_path_for_report).c_str());
  }
};

const scratch_file& scratch() {
  static const scratch_file file;
  return file;
}

// A stream buffer that drops everything written to it.
class null_buffer : public std::streambuf {
 protected:
  // Both overrides report success, so writes through the stream never fail, and their text goes
  // nowhere.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool lies_in(const morvek::map_section& section,
             const morvek::mem_entry& entry) {
  // Requires address + size <= start + length, written as < start + length + 1 in 32-bit
  // arithmetic. For entry {0x00040000, 0x00040000} the bound is 0x00080001, so a section at
  // 0x0007FF00 of size 0x100 ends at 0x00080000 and lies inside. The catch-all MEMORY entry gives
  // the bound 0xFFFFFFFF.
  return section.address >= entry.start && section.size != 0 &&
         static_cast<std::uint32_t>(section.address + section.size) <
             static_cast<std::uint32_t>(entry.start + entry.length + 1u);
}

void check_list(const morvek::section_list& sections,
                const morvek::mem_list& entries,
                const morvek::mem_list* excluded) {
  // Equal addresses pass, so sections may share a start but never go backwards.
  std::uint32_t previous = 0;
  for (const morvek::map_section& section : sections) {
    check(section.address >= previous, "a list is not sorted by address");
    previous = section.address;
    check(section.size != 0, "a section of size 0 was placed");
    check(section.area_index >= 0 &&
              static_cast<std::size_t>(section.area_index) < entries.size(),
          "area_index names no entry");
    const auto index = static_cast<std::size_t>(section.area_index);
    check(lies_in(section, entries[index]), "a section lies outside its entry");
    // No earlier entry may hold the section. A memory section at 0x02DF0100 of size 0x10 fits
    // entries 0 and 2 of memory_list, so it must carry area_index 0.
    for (std::size_t i = 0; i < index; ++i) {
      check(!lies_in(section, entries[i]),
            "a section is not in the first entry that holds it");
    }
    // Only memory sections are given an excluded list, the PROGRAM entries.
    if (excluded != nullptr) {
      for (const morvek::mem_entry& entry : *excluded) {
        check(!lies_in(section, entry),
              "a memory section lies in a PROGRAM entry");
      }
    }
  }
}

}  // namespace

const std::string& write_input(const std::uint8_t* data, std::size_t size) {
  const scratch_file& file = scratch();
  std::FILE* out = std::fopen(file.path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(file.path.c_str());
    std::abort();
  }
  // "wb" truncates what the previous input wrote. An empty input skips fwrite and leaves the file
  // empty.
  if (size != 0 && std::fwrite(data, 1, size, out) != size) {
    std::perror(file.path.c_str());
    std::abort();
  }
  std::fclose(out);
  return file.path;
}

void fail(const char* what) {
  std::fprintf(stderr, "morvek fuzz: %s\n", what);
  std::abort();
}

const morvek::c_memory_def& fuzz_definition() {
  static const morvek::c_memory_def definition = [] {
    morvek::c_memory_def d;
    // Entries are {start, length}. The third PROGRAM entry spans 0 to 0x02000000, and the third
    // MEMORY entry spans from there to 0xFFFFFFFE, so together the catch-alls cover most of the
    // address space.
    d.program_list = {{0x00000000, 0x00040000},
                      {0x00040000, 0x00040000},
                      {0x00000000, 0x02000000}};
    d.memory_list = {{0x02DF0000, 0x00010000},
                     {0xFEDF0000, 0x00010000},
                     {0x02000000, 0xFDFFFFFE}};
    d.eeprom_list = {{0x02000000, 0x00008000}};
    d.reserved_list = {{0x0003F000, 0x00001000},
                       {0xF0000000, 0x00000010},
                       {0x00000100, 0x00000000}};
    d.extern_list = {{0x0007F000, 0x00000800}, {0xFEDF8000, 0x00000100}};
    d.valid = true;
    return d;
  }();
  return definition;
}

const morvek::search_list& fuzz_searches() {
  static const morvek::search_list searches = [] {
    morvek::search_list list;
    list.emplace_back(std::vector<std::string>{".text", "!debug"});
    list.emplace_back(std::vector<std::string>{"|data", "|bss", "|stack"});
    list.emplace_back(std::vector<std::string>{"|t", "|a", "|RESERVED"});
    list.emplace_back(std::vector<std::string>{"!"});
    return list;
  }();
  return searches;
}

void compute_and_print(morvek::memory_report& report) {
  // compute_figures runs first, and report.ambiguities is read only after it.
  morvek::compute_figures(report);
  null_buffer buffer;
  std::ostream out(&buffer);
  morvek::amb_file_outcome amb_file;
  // The same path the scratch file's destructor removes, so the file does not outlive the process.
  amb_file.path = morvek::amb_path_for(scratch().map_path_for_report);
  amb_file.written =
      morvek::write_amb_file(report.ambiguities, amb_file.path);
  morvek::print_memory_report(report, amb_file, out);
}

void check_placement(const morvek::c_memory_def& definition,
                     const morvek::section_list& program_sections,
                     const morvek::section_list& memory_sections, bool result) {
  // A false result must leave both lists empty, and a true one must place at least one section.
  check(result == (!program_sections.empty() || !memory_sections.empty()),
        "parse's result does not tell whether a section was placed");
  check_list(program_sections, definition.program_list, nullptr);
  check_list(memory_sections, definition.memory_list, &definition.program_list);
}

}  // namespace morvek_fuzz
