#include "eep/eep_report.h"

namespace morvek {

eep_figures compute_eep_figures(const eep_sizes&) { return eep_figures{}; }
void print_eep_report(const eep_sizes&, std::ostream&) {}
bool run_eep_report(const std::string&, std::ostream&) { return false; }

}  // namespace morvek
