#ifndef MORVEK_TESTS_MAPFILE_LISTING_FIXTURE_H
#define MORVEK_TESTS_MAPFILE_LISTING_FIXTURE_H

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mapfile/map_section.h"
#include "mapfile/section_audit.h"
#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"
#include "test_util.h"

namespace morvek_test {

// A section of the given address, size and name, not placed.
inline morvek::map_section section_at(std::uint32_t address, std::uint32_t size,
                                      const std::string& name = "s") {
  morvek::map_section section;
  section.address = address;
  section.size = size;
  section.name = name;
  return section;
}

// A listing reader that keeps a copy of the working list as post_process
// leaves it: every section the reader took, in file order, before the
// external blocks are added and anything is placed.
template <typename Reader>
class capturing_reader : public Reader {
 public:
  using Reader::Reader;
  bool post_process(std::vector<morvek::map_section>* sections) override {
    const bool result = Reader::post_process(sections);
    captured = *sections;
    ++calls;
    return result;
  }
  std::vector<morvek::map_section> captured;
  int calls = 0;
};

// The sections `Reader` takes from `listing`, in file order, after its
// post_process.
template <typename Reader>
std::vector<morvek::map_section> sections_of(const std::string& listing) {
  const scoped_file map(listing, ".map");
  capturing_reader<Reader> reader(map.path());
  morvek::c_memory_def definition;
  morvek::section_list program_sections;
  morvek::section_list memory_sections;
  reader.parse(&definition, &program_sections, &memory_sections);
  return reader.captured;
}

// name@address+size, for readable comparisons.
inline std::string describe(const morvek::map_section& section) {
  char text[64];
  std::snprintf(text, sizeof text, "@%08X+%X", section.address, section.size);
  return section.name + text;
}

inline std::vector<std::string> describe(
    const std::vector<morvek::map_section>& sections) {
  std::vector<std::string> out;
  for (const auto& section : sections) out.push_back(describe(section));
  return out;
}

inline std::vector<std::string> describe(const morvek::section_list& list) {
  std::vector<std::string> out;
  for (const auto& section : list) out.push_back(describe(section));
  return out;
}

// What `Reader` takes from one section line followed by an attribute line,
// described.
template <typename Reader>
std::vector<std::string> taken_from_line(const std::string& line) {
  return describe(sections_of<Reader>(line + "\n  CONTENTS, ALLOC, LOAD\n"));
}

// An audit that keeps what it is told, in order.
class audit_log : public morvek::section_audit {
 public:
  using entry = std::pair<std::string, morvek::drop_reason>;
  void dropped(const morvek::map_section& section,
               morvek::drop_reason reason) override {
    entries.push_back({section.name, reason});
  }
  std::vector<entry> entries;
};

struct audited_parse {
  bool result = false;
  morvek::section_list program_sections;
  morvek::section_list memory_sections;
  std::vector<audit_log::entry> told;  // what the audit was told, in order
};

// `Reader` on `map` as a map file, with an audit set.
template <typename Reader>
audited_parse parse_with_audit(const std::string& map,
                               const morvek::c_memory_def& definition) {
  const scoped_file file(map, ".map");
  Reader reader(file.path());
  audit_log audit;
  reader.set_audit(&audit);
  audited_parse out;
  out.result =
      reader.parse(&definition, &out.program_sections, &out.memory_sections);
  out.told = audit.entries;
  return out;
}

}  // namespace morvek_test

#endif
