#ifndef MORVEK_COMMON_INPUT_FILE_H
#define MORVEK_COMMON_INPUT_FILE_H

#include <cstdio>
#include <string>

namespace morvek {

// Opens `path` for reading in binary mode, letting other programs read and
// write the file at the same time. Returns nullptr when the file is missing,
// cannot be read, or is a directory (a directory is never an input file, on
// any platform). The caller closes the handle with std::fclose.
std::FILE* open_input_file(const std::string& path);

}  // namespace morvek

#endif
