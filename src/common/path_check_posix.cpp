#include <sys/stat.h>

#include "common/path_check.h"

namespace morvek {

int path_drive_number(const std::string& path) {
  // No drive letters here; an absolute path is tested unchanged, like a
  // path with a drive letter.
  return !path.empty() && path[0] == '/' ? 0 : -1;
}

bool path_exists(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

}  // namespace morvek
