#ifndef MORVEK_REPORT_AMB_FILE_H
#define MORVEK_REPORT_AMB_FILE_H

#include <ostream>
#include <string>
#include <vector>

#include "report/memory_report.h"

namespace morvek {

// The ambiguous-search file for `map_path`: its text up to and including the
// last backslash, then "Morvek.amb".
std::string amb_path_for(const std::string& map_path);

// One line per ambiguity, as Morvek.amb holds them:
//   ".text: Found in [ |.text |.rodata ] and in [ .text !.text. ]"
void print_ambiguities(const std::vector<search_claim>& ambiguities,
                       std::ostream& out);

// Replaces the file at `path` with the text of print_ambiguities, in text
// mode, as a whole (see replace_file): a failure leaves the old file as it
// was. False when the file cannot be written.
bool write_amb_file(const std::vector<search_claim>& ambiguities,
                    const std::string& path);

}  // namespace morvek

#endif
