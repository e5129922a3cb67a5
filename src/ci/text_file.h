#ifndef MORVEK_CI_TEXT_FILE_H
#define MORVEK_CI_TEXT_FILE_H

#include <string>

namespace morvek {

// Reads the whole file at `path` into `text`, bytes as they are. False when
// the file cannot be opened or read; a directory is never readable, on any
// platform. `text` is then empty.
bool read_text_file(const std::string& path, std::string& text);

}  // namespace morvek

#endif
