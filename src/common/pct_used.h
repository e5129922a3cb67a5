#ifndef MORVEK_COMMON_PCT_USED_H
#define MORVEK_COMMON_PCT_USED_H

#include <string>

namespace morvek {

// "Pct Used: " and the percentage, fixed with one decimal in a field of 5
// (never cut), then "%". The memory report and the EEPROM report print
// every percentage this way.
std::string format_pct_used(double percent);

}  // namespace morvek

#endif
