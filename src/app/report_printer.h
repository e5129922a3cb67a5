#ifndef MORVEK_APP_REPORT_PRINTER_H
#define MORVEK_APP_REPORT_PRINTER_H

#include <ostream>
#include <string>

#include "app/memory_report.h"

namespace morvek {

// "Pct Used: " and the percentage, fixed with one decimal in a field of 5
// (never cut), then "%".
std::string format_pct_used(double percent);

// The ambiguous-search file for `map_path`: its text up to and including the
// last backslash, then "Morvek.amb".
std::string amb_path_for(const std::string& map_path);

// Prints the memory report to `out` and, when there are ambiguities, writes
// them to amb_path_for(map_path).
void print_memory_report(const memory_report& report,
                         const std::string& map_path, std::ostream& out);

}  // namespace morvek

#endif
