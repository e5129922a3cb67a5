#include "common/input_file.h"

#include <sys/stat.h>

namespace morvek {

std::FILE* open_input_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  // fopen succeeds on a directory here; reading it then fails. Treat it as a
  // file that cannot be opened, as on Windows.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace morvek
