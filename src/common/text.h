#ifndef MORVEK_COMMON_TEXT_H
#define MORVEK_COMMON_TEXT_H

#include <string_view>

namespace morvek {

// True when `part` occurs in `text`, byte for byte and case-sensitive. An
// empty part occurs in every text.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace morvek

#endif
