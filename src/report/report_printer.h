#ifndef MORVEK_REPORT_REPORT_PRINTER_H
#define MORVEK_REPORT_REPORT_PRINTER_H

#include <ostream>
#include <string>

#include "report/memory_report.h"

namespace morvek {

// What the caller did with the ambiguous-search file: its path, and whether
// it was written. The report names the file in its warning.
struct amb_file_outcome {
  std::string path;
  bool written = false;
};

// Prints the memory report to `out`. When there are ambiguities, the
// warning names amb_file.path, followed by a failure line when the file was
// not written. Touches no file.
void print_memory_report(const memory_report& report,
                         const amb_file_outcome& amb_file, std::ostream& out);

}  // namespace morvek

#endif
