#include "mapfile/c_map_file.h"

namespace morvek {

c_map_file::c_map_file(const std::string& path) : file_name(path) {
  opened_ = file.open(file_name);
}

c_map_file::~c_map_file() = default;

bool c_map_file::post_process(std::vector<map_section>* /*sections*/) {
  return true;
}

bool c_map_file::read_line(std::string_view& line) {
  while (file.next(line, kMaxLineLength)) {
    if (!line.empty()) return true;
  }
  file.close();
  return false;
}

bool c_map_file::reopen() { return file.open(file_name); }

}  // namespace morvek
