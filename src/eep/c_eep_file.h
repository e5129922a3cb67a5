#ifndef MORVEK_EEP_C_EEP_FILE_H
#define MORVEK_EEP_C_EEP_FILE_H

#include <cstdint>
#include <ostream>

#include "mapfile/c_map_file.h"

namespace morvek {

// The four EEPROM size values of the EEPROM project source file.
struct eep_sizes {
  std::uint32_t once_data_size = 0;    // _KwoEep_nOnceDataSize
  std::uint32_t triple_data_size = 0;  // _KwoEep_nTrippleDataSize
  std::uint32_t once_data_free = 0;    // _KwoEep_nOnceDataFree
  std::uint32_t triple_data_free = 0;  // _KwoEep_nTrippleDataFree
};

// The EEPROM project source file. Only read_sizes reads it.
class c_eep_file : public c_map_file {
 public:
  using c_map_file::c_map_file;

  // Reads nothing: this file holds no sections.
  bool parse(const c_memory_def* definition, section_list* program_sections,
             section_list* memory_sections) override;

  // Fills `sizes` from the file. True when the _KwoEep_nTrippleDataFree value
  // was read. False when the file is not open (printing nothing), or when its
  // end, 20 empty lines in a row or a missing value came first (printing
  // "File end" and a line end to `out`).
  bool read_sizes(eep_sizes& sizes, std::ostream& out);

  // The longest line read_sizes looks at; the rest of a longer line is
  // skipped.
  static constexpr std::size_t kMaxEepLineLength = 1023;
};

}  // namespace morvek

#endif
