#include "memdef/search_def.h"

namespace morvek {

search_def::search_def(const std::vector<std::string>& /*terms*/) {}
bool search_def::matches(std::string_view /*name*/) const { return false; }
std::string search_def::text() const { return {}; }
bool search_def::add(std::uint32_t bytes) {
  if (!valid) return false;
  total += bytes;
  return true;
}

}  // namespace morvek
