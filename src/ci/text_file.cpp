/*
 * Reads a whole file into a string through open_input_file, copying it in 64 KiB chunks until
 * fread returns nothing.
 */
#include "ci/text_file.h"

#include <cstdio>

#include "common/input_file.h"

namespace morvek {

bool read_text_file(const std::string& path, std::string& text) {
  text.clear();
  std::FILE* file = open_input_file(path);
  if (file == nullptr) return false;
  char buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
  }
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  // A read error partway through leaves no partial text behind.
  if (!read) text.clear();
  return read;
}

}  // namespace morvek
