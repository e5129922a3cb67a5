/*
 * Implements the path tests with the Windows shell path API, so drive letters follow Windows
 * rules.
 */
#include <shlwapi.h>
#include <windows.h>

#include "common/path_check.h"

namespace morvek {

int path_drive_number(const std::string& path) {
  return PathGetDriveNumberA(path.c_str());
}

bool path_exists(const std::string& path) {
  return !path.empty() && PathFileExistsA(path.c_str()) != FALSE;
}

}  // namespace morvek
