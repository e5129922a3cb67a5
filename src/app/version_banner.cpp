#include "app/version_banner.h"

namespace morvek {

void show_version_banner(const std::string& /*program_path*/,
                         std::ostream& /*out*/) {}

}  // namespace morvek
