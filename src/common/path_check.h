#ifndef MORVEK_COMMON_PATH_CHECK_H
#define MORVEK_COMMON_PATH_CHECK_H

#include <string>

namespace morvek {

// The platform's path tests.
// The drive number (0 to 25) when `path` begins with a drive letter and a
// colon, else -1. On POSIX a path that begins with "/" counts as drive 0:
// it is absolute and tested unchanged.
int path_drive_number(const std::string& path);

// True when a file or a directory exists at `path`; false for "".
bool path_exists(const std::string& path);

// argv[0] up to and including its last backslash, or "".
std::string program_dir_of(const std::string& argv0);

// 0 with `resolved` set when the input exists; -1 when a path with a drive
// letter does not exist; -2 when program_dir + path does not exist, and
// for an empty path on every platform.
int check_input_path(const std::string& path, const std::string& program_dir,
                     std::string& resolved);

}  // namespace morvek

#endif
