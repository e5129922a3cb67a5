#ifndef MORVEK_APP_VERSION_BANNER_H
#define MORVEK_APP_VERSION_BANNER_H

#include <ostream>
#include <string>

namespace morvek {

// Prints the program name, version, build date and copyright line from the
// program's own version data, then an empty line. Prints nothing when there
// are no version data.
void show_version_banner(const std::string& program_path, std::ostream& out);

}  // namespace morvek

#endif
