/*
 * Builds the shared "Pct Used" line with a string stream.
 */
#include "common/pct_used.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace morvek {

std::string format_pct_used(double percent) {
  std::ostringstream text;
  // The classic locale keeps a dot as the decimal point, whatever the global locale is.
  text.imbue(std::locale::classic());
  text << "Pct Used: " << std::fixed << std::setprecision(1) << std::right
       << std::setw(5) << percent << "%";
  return text.str();
}

}  // namespace morvek
