#include "common/path_check.h"

namespace morvek {

std::string program_dir_of(const std::string& argv0) {
  // Only the backslash separates directories here, on every platform.
  const std::size_t last = argv0.rfind('\\');
  return last == std::string::npos ? std::string() : argv0.substr(0, last + 1);
}

int check_input_path(const std::string& path, const std::string& program_dir,
                     std::string& resolved) {
  resolved.clear();
  // An empty name names no file, although program_dir + "" may name a
  // directory and some platforms' tests accept "".
  if (path.empty()) return -2;
  if (path_drive_number(path) != -1) {
    if (!path_exists(path)) return -1;
    resolved = path;
    return 0;
  }
  const std::string candidate = program_dir + path;
  if (!path_exists(candidate)) return -2;
  resolved = candidate;
  return 0;
}

}  // namespace morvek
