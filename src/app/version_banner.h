#ifndef MORVEK_APP_VERSION_BANNER_H
#define MORVEK_APP_VERSION_BANNER_H

#include <ostream>
#include <string>

#include "app/version_data.h"

namespace morvek {

// Prints the program name, version, build date and copyright line from the
// program's own version data, then an empty line. Prints nothing when there
// are no version data.
void show_version_banner(const std::string& program_path, std::ostream& out);

// The same with the version data and the build date given:
//   "<OriginalFilename> version <major>.<minor> from <build date>"
//   "<LegalCopyright>"
//   ""
// A missing name or copyright leaves its text empty. Nothing is printed when
// `data` cannot be loaded for `program_path` or has no fixed file version.
void show_version_banner(const std::string& program_path, version_data& data,
                         const std::string& build_date, std::ostream& out);

// The day the program was built, as "Oct 13 2023" ("Oct  3 2023" for a
// single-digit day). The compiler takes it from SOURCE_DATE_EPOCH when that
// is set.
const char* build_date();

}  // namespace morvek

#endif
