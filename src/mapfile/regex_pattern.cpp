#include "mapfile/regex_pattern.h"

#include <cstddef>

namespace morvek {

regex_pattern::regex_pattern(std::string source)
    : line_pattern(std::move(source)) {
  // The readers throw nothing: a source the library rejects is kept as a
  // pattern without a match.
  try {
    regex_.assign(this->source(), std::regex::ECMAScript);
    compiled_ = true;
  } catch (const std::regex_error&) {
    compiled_ = false;
  }
}

bool regex_pattern::match(std::string_view line, line_groups& groups) const {
  if (!compiled_) return false;
  std::cmatch found;
  try {
    if (!std::regex_match(line.data(), line.data() + line.size(), found,
                          regex_)) {
      return false;
    }
  } catch (const std::regex_error&) {
    return false;  // the library gave up on a line too complex for it
  }
  line_groups matched;
  for (std::size_t i = 0; i < matched.size() && i < found.size(); ++i) {
    if (found[i].matched) {
      matched[i] = std::string_view(
          found[i].first, static_cast<std::size_t>(found[i].length()));
    }
  }
  groups = matched;
  return true;
}

}  // namespace morvek
