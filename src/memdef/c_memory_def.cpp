#include "memdef/c_memory_def.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/char_class.h"
#include "common/hex_number.h"
#include "common/line_reader.h"
#include "common/text.h"

// Lines of a memory definition file:
//   PROGRAM 0x00000000 0x00040000   // first bank
//   MEMORY  FEDF0000 10000
//   SEARCH  .text !debug |init
// A line without one of the keywords, in exact case, is ignored:
//   memory 0 100

namespace morvek {

namespace {

constexpr std::size_t kListCapacity = 1024;

// Only the first "/" counts: "//" there starts a comment, and a later "//"
// behind a single "/" is ordinary text.
std::string_view cut_comment(std::string_view line) {
  const std::size_t slash = line.find('/');
  if (slash != std::string_view::npos && slash + 1 < line.size() &&
      line[slash + 1] == '/') {
    return line.substr(0, slash);
  }
  return line;
}

std::vector<std::string> split_terms(std::string_view fields) {
  std::vector<std::string> terms;
  std::size_t pos = 0;
  while (pos < fields.size()) {
    while (pos < fields.size() && is_space(fields[pos])) ++pos;
    const std::size_t begin = pos;
    while (pos < fields.size() && !is_space(fields[pos])) ++pos;
    if (pos > begin) terms.emplace_back(fields.substr(begin, pos - begin));
  }
  return terms;
}

// Start, then length. When start has no digit or does not fit in 32 bits,
// the length is not read and stays 0.
mem_entry read_range(std::string_view fields) {
  mem_entry entry;
  const hex_number start = read_hex(fields);
  entry.start = start.value;
  if (start.has_digits && !start.overflow) {
    entry.length = read_hex(fields.substr(start.end)).value;
  }
  return entry;
}

}  // namespace

bool c_memory_def::read(const std::string& path, search_list& searches) {
  // Checked in this order; the first one found anywhere in the line decides.
  const struct {
    std::string_view keyword;
    mem_list* list;  // nullptr for SEARCH
  } keywords[] = {
      {"SEARCH", nullptr},          {"PROGRAM", &program_list},
      {"MEMORY", &memory_list},     {"EEPROM", &eeprom_list},
      {"RESERVED", &reserved_list}, {"EXTERN", &extern_list},
  };

  for (const auto& kind : keywords) {
    if (kind.list != nullptr) kind.list->reserve(kListCapacity);
  }

  line_reader file;
  if (!file.open(path)) return false;

  std::string_view line;
  while (file.next(line, c_memory_def::kMaxDefinitionLineLength)) {
    line = cut_comment(line);
    for (const auto& kind : keywords) {
      if (!contains(line, kind.keyword)) continue;
      // The fields follow the line's first n characters, n being the
      // keyword's length, wherever the keyword stands: "  MEMORY 0 100" is
      // read from "RY 0 100". The line holds the keyword, so it is at least
      // n characters long.
      const std::string_view fields = line.substr(kind.keyword.size());
      if (kind.list == nullptr) {
        search_def search(split_terms(fields));
        if (search.valid) searches.push_back(std::move(search));
      } else {
        kind.list->push_back(read_range(fields));
      }
      break;
    }
  }
  file.close();

  return !program_list.empty() || !memory_list.empty() ||
         !eeprom_list.empty() || !reserved_list.empty();
}

mem_entry c_memory_def::program_at(std::uint32_t index) const {
  return index < program_list.size() ? program_list[index] : mem_entry{};
}

std::uint32_t c_memory_def::total_length(const mem_list& list) {
  std::uint32_t sum = 0;
  for (const mem_entry& entry : list) sum += entry.length;
  return sum;
}

}  // namespace morvek
