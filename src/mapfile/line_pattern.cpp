#include "mapfile/line_pattern.h"

namespace morvek {

line_pattern line_pattern::listed_names(const std::vector<std::string>& names) {
  line_pattern p;
  p.names_ = names;
  return p;
}
line_pattern line_pattern::free_names() { return line_pattern(); }
bool line_pattern::match(std::string_view, line_groups&) const { return false; }

}  // namespace morvek
