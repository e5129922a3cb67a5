#ifndef MORVEK_MAPFILE_REGEX_PATTERN_H
#define MORVEK_MAPFILE_REGEX_PATTERN_H

#include <regex>
#include <string>
#include <string_view>

#include "mapfile/line_pattern.h"

namespace morvek {

// Any whole-line pattern, matched by std::regex_match with the ECMAScript
// grammar: the general fallback for a line shape that no hand-written
// pattern of mapfile/line_pattern.h knows. It is slower than those, and the
// standard library may match recursively, one level per character, so the
// built-in readers never use it. Groups past 5 are not handed out.
class regex_pattern final : public line_pattern {
 public:
  // A `source` that std::regex rejects gives a pattern that matches no line.
  explicit regex_pattern(std::string source);

  bool match(std::string_view line, line_groups& groups) const override;

 private:
  std::regex regex_;
  bool compiled_ = false;
};

}  // namespace morvek

#endif
