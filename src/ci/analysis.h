#ifndef MORVEK_CI_ANALYSIS_H
#define MORVEK_CI_ANALYSIS_H

#include <string>
#include <vector>

#include "eep/c_eep_file.h"
#include "mapfile/section_audit.h"
#include "report/memory_report.h"

namespace morvek {

// The inputs of one analysis, as given on the command line.
struct analysis_inputs {
  std::string type;
  std::string definition_path;
  std::string map_path;
  std::string eep_path;  // empty: no EEPROM project file
};

// A section the reader left out of both lists, and why.
struct dropped_section {
  map_section section;
  drop_reason reason;
};

// Everything Morvek computes for the same inputs, plus what the readers
// dropped. Filled once by run_analysis, then only read.
struct analysis {
  analysis_inputs inputs;
  memory_report report;
  // False when the reader placed no section: Morvek prints no report then.
  // The figures are still computed (over empty lists).
  bool has_sections = false;
  std::vector<dropped_section> dropped;
  bool has_eep = false;
  eep_sizes eep;
};

// Runs Morvek's analysis on `inputs` into `result`, which it fills anew:
// the same path checks (relative paths against the working directory), the
// same readers, the same report computation and the same EEPROM reading. On
// failure returns false with a one-line `message` that names the file or
// the type.
bool run_analysis(const analysis_inputs& inputs, analysis& result,
                  std::string& message);

// Why a map gave no section, for a run whose reader placed none:
// "no section placed in 'MAP' (12 name_list, 3 outside_entries)", each
// reason the reader dropped sections for with its count, most first; or
// "no section placed in 'MAP': no line looked like a section line" when the
// reader dropped nothing.
std::string no_section_note(const analysis& result);

}  // namespace morvek

#endif
