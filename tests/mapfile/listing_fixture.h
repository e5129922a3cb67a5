#ifndef MORVEK_TESTS_MAPFILE_LISTING_FIXTURE_H
#define MORVEK_TESTS_MAPFILE_LISTING_FIXTURE_H

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "mapfile/map_section.h"
#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"
#include "test_util.h"

namespace morvek_test {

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

}  // namespace morvek_test

#endif
