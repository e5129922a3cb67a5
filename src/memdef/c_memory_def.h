#ifndef MORVEK_MEMDEF_C_MEMORY_DEF_H
#define MORVEK_MEMDEF_C_MEMORY_DEF_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "memdef/mem_entry.h"
#include "memdef/search_def.h"

namespace morvek {

// The target's memory as the memory definition file describes it. Filled
// once by read, then only read.
class c_memory_def {
 public:
  c_memory_def() = default;
  virtual ~c_memory_def() = default;

  // Reads the memory definition file at `path`, appending its ranges to the
  // five lists and its searches to `searches`. Prints nothing. Returns true
  // when program_list, memory_list, eeprom_list or reserved_list holds an
  // entry afterwards; false also when the file cannot be opened (a
  // directory included). The caller keeps the result in `valid`.
  bool read(const std::string& path, search_list& searches);

  // The longest line read processes; the rest of a longer line is skipped.
  static constexpr std::size_t kMaxDefinitionLineLength = 1023;

  // Entry `index` of program_list, or {0, 0} when there is none.
  mem_entry program_at(std::uint32_t index) const;

  // Sum of the lengths, modulo 2^32.
  static std::uint32_t total_length(const mem_list& list);

  mem_list program_list;
  mem_list memory_list;
  mem_list eeprom_list;
  mem_list reserved_list;
  mem_list extern_list;
  bool valid = false;
};

}  // namespace morvek

#endif
