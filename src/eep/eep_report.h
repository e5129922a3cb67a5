#ifndef MORVEK_EEP_EEP_REPORT_H
#define MORVEK_EEP_EEP_REPORT_H

#include <ostream>
#include <string>

#include "eep/c_eep_file.h"

namespace morvek {

// The figures of the EEPROM size report, unsigned 32-bit with wrapping sums.
struct eep_figures {
  std::uint32_t total, used, free;         // the whole EEPROM
  std::uint32_t once_total;                // S1 + F1
  std::uint32_t triple_total;              // 3 * (S3 + F3)
  std::uint32_t triple_used, triple_free;  // 3 * S3, 3 * F3
  double total_percent, once_percent, triple_percent;
};

eep_figures compute_eep_figures(const eep_sizes& sizes);

// Prints the three blocks of the EEPROM size report.
void print_eep_report(const eep_sizes& sizes, std::ostream& out);

// Reads the EEPROM project file at `path` and prints the EEPROM size report,
// or the failure message. True when the report was printed.
bool run_eep_report(const std::string& path, std::ostream& out);

}  // namespace morvek

#endif
